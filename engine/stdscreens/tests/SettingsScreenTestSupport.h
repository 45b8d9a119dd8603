#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/tests/MessageScreenTestSupport.h"
#include "engine/stdscreens/tests/ScreenManagerTestSupport.h"
#include "host/win/FakeDriver.h"

namespace kol::testing {

// Calls the action after every presented frame, while it is set.
class PresentWatch : public RendererEventSink {
public:
    void OnPresent(Renderer* /*renderer*/) override {
        if (action) {
            action();
        }
    }

    std::function<void()> action;
};

// What a test's settings layout offers besides the fixed controls.
struct SettingsLayoutOptions {
    // The "EnvironmentVolume" slider.
    bool environmentVolume = true;
    // Without a "ResolutionRatioLabel" the "ResolutionLabel" shows both texts.
    bool ratioLabel = true;
    // "Properties" of the drop-down.
    std::string dropdownProperties;
};

// The drop-down: rows of 300 x 30 over a panel at (250, 200), a resolution
// text, a ratio text and a check box per row, the scroll buttons and slider
// to its right.
inline std::string DropdownLayout(const std::string& properties) {
    return "<ResolutionDropdown><Width>300</Width><Height>300</Height><Position>250,200</Position>"
           "<Properties>" +
           properties +
           "</Properties>"
           "<TPanel><Resolution><Width>300</Width><Height>300</Height>"
           "<Dropdown><Source>gfx/row</Source><Position>left,top</Position></Dropdown>"
           "<TText><Dropdown><Source>Box</Source><Width>200</Width><Position>10,5</Position></Dropdown>"
           "<RatioDropdown><Source>Box</Source><Width>60</Width><Position>200,5</Position></RatioDropdown>"
           "</TText>"
           "<TCheckBox><Dropdown><Source>gfx/box</Source><Position>250,5</Position></Dropdown></TCheckBox>"
           "<TButton><ScrollUp><Source>gfx/button</Source><Position>310,0</Position></ScrollUp>"
           "<ScrollDown><Source>gfx/button</Source><Position>310,0</Position></ScrollDown></TButton>"
           "<TSlider><Slider><Source>gfx/thumb</Source><Position>320,40</Position><Width>20</Width>"
           "<Height>100</Height><Orientation>vertical</Orientation></Slider></TSlider>"
           "</Resolution></TPanel></ResolutionDropdown>";
}

// The settings popup, 600 x 400 at (100, 50): check boxes of 40 x 20 down
// its left side, sliders, a row of buttons of 80 x 30, the labels, the
// sound "SoundVolumeTest" and the question "ChangeEffects"; "Help" and
// "Info" are known buttons.
inline std::string SettingsLayout(const SettingsLayoutOptions& options) {
    const auto box = [](const char* name, int y, const std::string& keys = "") {
        return std::string("<") + name + "><Source>gfx/box</Source><Position>20," + std::to_string(y) +
               "</Position>" + keys + "</" + name + ">";
    };
    const auto slider = [](const char* name, int y) {
        return std::string("<") + name + "><Source>gfx/thumb</Source><Position>300," + std::to_string(y) +
               "</Position><Width>200</Width><Height>20</Height></" + name + ">";
    };
    std::string buttons;
    int x = 20;
    for (const char* name : {"OK", "Cancel", "Resolution", "Language", "CursorAuto", "CursorOn", "CursorOff",
                             "EffectsAuto", "EffectsOn", "Help", "Other"}) {
        buttons += std::string("<") + name + "><Source>gfx/button</Source><Position>" +
                   std::to_string(x % 560) + "," + std::to_string(300 + 40 * (x / 560)) + "</Position></" +
                   name + ">";
        x += 90;
    }
    return "<Settings><Width>600</Width><Height>400</Height><Position>100,50</Position>"
           "<Properties><KnownButtons>Help,Info</KnownButtons></Properties>"
           "<TCheckBox>" +
           box("Fullscreen", 20) + box("Cursor", 50) + box("LeftHanded", 80) + box("EffectsOff", 110) +
           box("MusicVolume", 140, "<MusicFadeTime>0.5</MusicFadeTime>") + box("SoundVolume", 170) +
           "</TCheckBox><TSlider>" + slider("SoundVolume", 20) +
           (options.environmentVolume ? slider("EnvironmentVolume", 50) : "") + "</TSlider><TButton>" +
           buttons +
           "</TButton>"
           "<TText><ResolutionLabel><Source>Box</Source><Width>200</Width><Position>300,100</Position>"
           "</ResolutionLabel>" +
           (options.ratioLabel ? "<ResolutionRatioLabel><Source>Box</Source><Width>100</Width>"
                                 "<Position>300,120</Position></ResolutionRatioLabel>"
                               : "") +
           "</TText><TSound><SoundVolumeTest><Event>Ding</Event></SoundVolumeTest></TSound>"
           "<TMessage><ChangeEffects><Buttons>yes,no</Buttons></ChangeEffects></TMessage>" +
           DropdownLayout(options.dropdownProperties) + "</Settings>";
}

// The framework settings of a windowed game whose window may take any mode
// from 640x480 up (with the further keys of "GameContext"), with the message
// box, the settings popup and the display-mode question (Yes and No).
inline std::string SettingsFramework(const SettingsLayoutOptions& options,
                                     const std::string& contextKeys = "") {
    return "<GameContext><Window><Fullscreen>false</Fullscreen><Resolutions><RangeX>640x2000</RangeX>"
           "<RangeY>480x2000</RangeY></Resolutions></Window>" +
           contextKeys + "</GameContext><Popups>" + MessageLayout("") + SettingsLayout(options) +
           "<ConfirmVideoMode><Buttons>yes,no</Buttons></ConfirmVideoMode></Popups>";
}

// The pictures and texts of the layouts above: the font "Box", the message
// buttons, check boxes of 40 x 20, buttons of 80 x 30, the slider thumb, the
// drop-down's rows (light, dark and bottom in three greys) and the question
// "Keep? {time}".
inline void WriteSettingsArt(const LoaderDataFolder& data) {
    WriteBoxFont(data, "Box", PrintableAsciiCharacters(), 10, 10);
    const struct {
        const char* path;
        int width;
        int height;
        Color color;
    } pictures[] = {
        {"gfx/ok_s", 100, 30, {90, 140, 60, 255}},        {"gfx/yes_s", 100, 30, {90, 140, 60, 255}},
        {"gfx/no_s", 100, 30, {90, 140, 60, 255}},        {"gfx/cancel_s", 100, 30, {90, 140, 60, 255}},
        {"gfx/box_true_s", 40, 20, {230, 200, 40, 255}},  {"gfx/box_false_s", 40, 20, {60, 60, 60, 255}},
        {"gfx/button_s", 80, 30, {40, 120, 200, 255}},    {"gfx/thumb_s", 20, 20, {200, 200, 200, 255}},
        {"gfx/row_light", 300, 30, {150, 150, 150, 255}}, {"gfx/row_dark", 300, 30, {90, 90, 90, 255}},
        {"gfx/row_bottom", 300, 30, {40, 40, 40, 255}},
    };
    for (const auto& picture : pictures) {
        WriteDataPicture(data, picture.path, MakeFilledPicture(picture.width, picture.height, picture.color));
    }
    data.WriteFrameworkTexts(EnglishText("Popups/ConfirmVideoMode/Header", "Display") +
                             EnglishText("Popups/ConfirmVideoMode/Message", "Keep? {time}") +
                             EnglishText("Errors/FullScreenSwitch", "No full screen"));
}

// The settings popup "framework/Popups/Settings" of SettingsLayout over a
// windowed context without a display, with the screen manager, the message
// box of MessageScreenFixture and its sound, and the display-mode question
// "framework/Popups/ConfirmVideoMode". Every presented frame lasts 0.05 s.
// The desktop's monitor offers the modes the test gives it.
class SettingsScreenFixture : public MessageScreenFixture {
protected:
    SettingsScreenFixture() { WriteSettingsArt(environment.GetData()); }
    ~SettingsScreenFixture() override {
        if (manager) {
            manager->ReleaseScreens();
        }
    }

    // The monitor lists the modes (32 bits each) in this order; before the context is made.
    void SetMonitorModes(const std::vector<VideoMode>& modes) const {
        host::win::FakeDriver& desktop = *environment.GetDesktop();
        const host::win::MonitorHandle handle = desktop.ListMonitors().front().handle;
        std::vector<host::win::DisplayMode> listed;
        for (const VideoMode& mode : modes) {
            listed.push_back({mode.width, mode.height, 32, 60});
        }
        const host::win::DisplayMode desktopMode{1280, 1024, 32, 60};
        desktop.ChangeMonitor(handle,
                              {"Primary", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, listed, desktopMode});
    }

    // The layouts, a windowed context and the screen manager.
    void Start(const SettingsLayoutOptions& options = {}, TestRenderer renderer = TestRenderer::Recording,
               const std::string& contextKeys = "") {
        WriteFramework(SettingsFramework(options, contextKeys));
        MakeContext(renderer);
        frameSubscription = EventSubscription(*context->GetRenderer(), &frameClock);
        watchSubscription = EventSubscription(*context->GetRenderer(), &watch);
        manager = MakeRef<ScreenManager>(context);
        frameClock.runner = manager->GetLoopRunner();
        main = MakeRef<ScriptedScreen>(context);
        manager->ShowScreen(main, false, 0.0);
    }
    // Runs the main loop until the main screen's script has run out.
    void Step() { context->Fire(&GameContextEventSink::OnStepRequested, *context, 0.05f); }

    FrameClock frameClock{clock};
    EventSubscription frameSubscription;
    PresentWatch watch;
    EventSubscription watchSubscription;
    RefCounterPtr<ScreenManager> manager;
    RefCounterPtr<ScriptedScreen> main;
};

}  // namespace kol::testing
