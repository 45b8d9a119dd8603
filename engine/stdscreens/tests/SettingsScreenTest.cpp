/*
 * Tests of the settings popup. The first fixture builds a SettingsScreen directly over the shared
 * windowed context and drives its controls by name through Find, Click, Toggle and Slide. It then
 * checks the cursor, effects, volume and video-mode state in the context and the Sound singleton,
 * and what FrameworkUserSettings stores for the active player. The flow fixture runs a
 * ScriptedSettings popup modally over the fixture's main screen: RunSettings schedules a scripted
 * action and calls Step, while the PresentWatch action set beforehand by AnswerQuestion,
 * PickInDropdown or a test answers questions or drives the drop-down after each presented frame.
 */
#include "engine/stdscreens/SettingsScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/media/Sound.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/FrameworkUserSettings.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/VideoModeTexts.h"
#include "engine/stdscreens/tests/SettingsScreenTestSupport.h"

namespace kol {
namespace {

// The volumes of the channels effects, background and music.
struct Volumes {
    float effects;
    float background;
    float music;

    // Defaulted equality compares each float exactly, so expected values are written as the same
    // literals that were passed to SetVolumes or Slide.
    friend bool operator==(const Volumes&, const Volumes&) = default;
};

// Lets gtest print both sides of a failed EXPECT_EQ on Volumes; it lives in the same namespace as
// Volumes so lookup finds it.
std::ostream& operator<<(std::ostream& out, const Volumes& volumes) {
    return out << "{" << volumes.effects << ", " << volumes.background << ", " << volumes.music << "}";
}

// Reads factor 0 of each channel only; the music fade test sets factor 1 separately and expects
// this read to ignore it.
Volumes ReadVolumes() {
    const Sound& sound = *Sound::GetInstance();
    return {sound.GetChannelFactor(0, SoundChannelEffects), sound.GetChannelFactor(0, SoundChannelBackground),
            sound.GetChannelFactor(0, SoundChannelMusic)};
}

// Tests call this before MakeSettings so the popup sees these values as the state in force, which
// Escape must put back.
void SetVolumes(const Volumes& volumes) {
    Sound& sound = *Sound::GetInstance();
    sound.SetChannelFactor(0, SoundChannelEffects, volumes.effects);
    sound.SetChannelFactor(0, SoundChannelBackground, volumes.background);
    sound.SetChannelFactor(0, SoundChannelMusic, volumes.music);
}

class SettingsScreenTest : public testing::SettingsScreenFixture {
protected:
    RefCounterPtr<SettingsScreen> MakeSettings() {
        return MakeRef<SettingsScreen>(*manager, "framework/Popups/Settings", ProgressInfo());
    }
    template <typename T>
    static RefCounterPtr<T> Find(const SettingsScreen& screen, const std::string& name) {
        RefCounterPtr<T> found;
        EXPECT_TRUE(screen.GetObjects().FindObject(name, found)) << name;
        return found;
    }
    static void Click(SettingsScreen& screen, const std::string& name) {
        // Calls the popup's click handler directly instead of sending mouse input.
        screen.OnButtonClick(*Find<TButton>(screen, name));
    }
    static void Toggle(SettingsScreen& screen, const std::string& name) {
        const RefCounterPtr<TCheckBox> box = Find<TCheckBox>(screen, name);
        // Flips the box's state; the tests expect the popup to act on the change at once, with no
        // update in between.
        box->SetChecked(!box->IsChecked());
    }
    static void Slide(SettingsScreen& screen, const std::string& name, float value) {
        // Only sets the value; the release that plays the test sound is the separate call
        // OnSliderReleased.
        Find<TSlider>(screen, name)->SetValue(value);
    }
    // One frame of the popup that lasts the seconds.
    static void UpdateFor(SettingsScreen& screen, float seconds) {
        // The clock's delta is set before the update so time-driven work, such as the music fade,
        // advances by exactly these seconds.
        screen.GetClock().delta = seconds;
        screen.Update();
    }
};

// The controls start unchecked, so the first refresh changes every box that
// shows a state other than the one in force; none of that may act.
TEST_F(SettingsScreenTest, ShowingThePopupChangesNothingItShows) {
    Start();
    context->SetCursorMode(CursorMode::On);
    context->SetEffectsMode(EffectsMode::On);
    const Volumes volumes{0.25f, 0.5f, 0.35f};
    SetVolumes(volumes);
    const RefCounterPtr<SettingsScreen> settings = MakeSettings();
    settings->Show(0);
    // This first update is where the controls are refreshed from the state in force; the checks
    // below show nothing was switched by it.
    UpdateFor(*settings, 0.5f);

    EXPECT_EQ(context->GetCursorMode(), CursorMode::On);
    EXPECT_EQ(context->GetEffectsMode(), EffectsMode::On);
    EXPECT_EQ(ReadVolumes(), volumes);
    EXPECT_TRUE(Find<TCheckBox>(*settings, "Cursor")->IsChecked());
    EXPECT_FALSE(Find<TCheckBox>(*settings, "EffectsOff")->IsChecked());
    // The button for the mode in force is grayed: EffectsOn and CursorOn here, while CursorAuto
    // stays active.
    EXPECT_TRUE(Find<TButton>(*settings, "EffectsOn")->GetCore().IsGrayed());
    // Checked because music factor 0 is 0.35, not zero; the slider below shows the effects factor.
    EXPECT_TRUE(Find<TCheckBox>(*settings, "MusicVolume")->IsChecked());
    EXPECT_FLOAT_EQ(Find<TSlider>(*settings, "SoundVolume")->GetValue(), 0.25f);
    EXPECT_TRUE(Find<TButton>(*settings, "CursorOn")->GetCore().IsGrayed());
    EXPECT_FALSE(Find<TButton>(*settings, "CursorAuto")->GetCore().IsGrayed());

    // Accepting at once stores the state that was in force.
    settings->OnKeyDown(nullptr, kKeyAnyEnter);
    const FrameworkUserSettings stored(PlayerManager::GetInstance()->GetActivePlayer());
    EXPECT_EQ(stored.GetCustomCursor(), ThreeStateMode::On);
    EXPECT_FLOAT_EQ(stored.GetSoundVolume(SoundChannelMusic), 0.35f);
    EXPECT_FLOAT_EQ(stored.GetSoundVolume(SoundChannelEffects), 0.25f);
}

TEST_F(SettingsScreenTest, ChoicesTakeEffectAtOnceAndCancelPutsThemBack) {
    Start();
    const Volumes volumes{0.7f, 0.6f, 0.5f};
    SetVolumes(volumes);
    const RefCounterPtr<SettingsScreen> settings = MakeSettings();
    settings->Show(0);
    const VideoMode mode = context->GetWindowModeController().GetVideoMode();

    // Unchecking Cursor switches the context to CursorMode::Off at once, before any OK.
    Toggle(*settings, "Cursor");
    EXPECT_EQ(context->GetCursorMode(), CursorMode::Off);
    Click(*settings, "EffectsOn");
    EXPECT_EQ(context->GetEffectsMode(), EffectsMode::On);
    EXPECT_TRUE(Find<TButton>(*settings, "EffectsOn")->GetCore().IsGrayed());
    EXPECT_FALSE(Find<TCheckBox>(*settings, "EffectsOff")->IsChecked());
    Slide(*settings, "SoundVolume", 0.2f);
    Slide(*settings, "EnvironmentVolume", 0.1f);
    // Unchecking the box mutes effects to 0 while the background keeps the 0.1 from its own
    // slider, giving {0, 0.1, 0.5}.
    Toggle(*settings, "SoundVolume");
    EXPECT_EQ(ReadVolumes(), (Volumes{0.0f, 0.1f, 0.5f}));
    // Changes the mode through the controller, not the popup, yet Escape is still expected to
    // restore the mode read before this.
    context->GetWindowModeController().SetVideoMode({800, 600, 32}, false);
    Toggle(*settings, "LeftHanded");

    settings->OnKeyDown(nullptr, kKeyEscape);
    EXPECT_EQ(settings->GetResult(), ModalResult{});
    // Start sets neither mode, so Auto is the state before Show that cancel puts back.
    EXPECT_EQ(context->GetCursorMode(), CursorMode::Auto);
    EXPECT_EQ(context->GetEffectsMode(), EffectsMode::Auto);
    EXPECT_EQ(ReadVolumes(), volumes);
    EXPECT_EQ(context->GetWindowModeController().GetVideoMode(), mode);
    // Cancel leaves the left-handed flag to the buttons that copy it.
    EXPECT_FALSE(PlayerManager::GetInstance()->GetActivePlayer()->IsLeftHanded());
}

TEST_F(SettingsScreenTest, OkStoresTheChoicesInThePlayersFrameworkFile) {
    Start();
    const RefCounterPtr<SettingsScreen> settings = MakeSettings();
    settings->Show(0);
    Click(*settings, "CursorOff");
    Slide(*settings, "SoundVolume", 0.3f);
    Slide(*settings, "EnvironmentVolume", 0.4f);
    Toggle(*settings, "LeftHanded");
    Click(*settings, "OK");

    EXPECT_EQ(settings->GetResult().kind, ModalResult::kOk);
    const RefCounterPtr<Player> player = PlayerManager::GetInstance()->GetActivePlayer();
    EXPECT_TRUE(player->IsLeftHanded());
    const FrameworkUserSettings stored(player);
    EXPECT_EQ(stored.GetCustomCursor(), ThreeStateMode::Off);
    EXPECT_FLOAT_EQ(stored.GetSoundVolume(SoundChannelEffects), 0.3f);
    EXPECT_FLOAT_EQ(stored.GetSoundVolume(SoundChannelBackground), 0.4f);
    EXPECT_TRUE(stored.GetLeftHanded(false));
}

// The fade moves the music's own volume at its rate and stops at the top;
// the channel's other factors stay out of it.
TEST_F(SettingsScreenTest, TheMusicFadeRisesAtItsRateAndStopsAtTheTop) {
    Start();
    SetVolumes({0.7f, 0.7f, 0.0f});
    // A second music factor that the fade must leave alone; ReadVolumes never reads index 1.
    Sound::GetInstance()->SetChannelFactor(1, SoundChannelMusic, 0.5f);
    const RefCounterPtr<SettingsScreen> settings = MakeSettings();
    settings->Show(0);
    // Set after Show, so the fade starts from 0.35 rather than the 0 set before the popup was
    // made.
    Sound::GetInstance()->SetChannelFactor(0, SoundChannelMusic, 0.35f);
    Toggle(*settings, "MusicVolume");
    std::vector<float> steps;
    for (int frame = 0; frame < 9; ++frame) {
        UpdateFor(*settings, 0.1f);
        steps.push_back(ReadVolumes().music);
    }
    // From 0.35 each 0.1 s update adds 0.05 (0.5 per second), reaching 0.70 at the seventh step
    // and holding there for the last two.
    const std::vector<float> expected = {0.40f, 0.45f, 0.50f, 0.55f, 0.60f, 0.65f, 0.70f, 0.70f, 0.70f};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t step = 0; step < expected.size(); ++step) {
        EXPECT_NEAR(steps[step], expected[step], 1e-5f) << step;
    }
    // Exact equality: the fade lands on the top value itself, not just near it.
    EXPECT_EQ(steps.back(), 0.7f);

    // Fading out: Accept finishes a running fade at once.
    Toggle(*settings, "MusicVolume");
    // Unchecking fades down at the same rate: 0.2 s takes 0.70 to 0.60.
    UpdateFor(*settings, 0.2f);
    EXPECT_NEAR(ReadVolumes().music, 0.6f, 1e-5f);
    settings->OnKeyDown(nullptr, kKeyAnyEnter);
    // Accept ends the running fade by jumping to its end, 0.
    EXPECT_EQ(ReadVolumes().music, 0.0f);
}

TEST_F(SettingsScreenTest, WithoutABackgroundControlTheEffectsVolumeSetsBoth) {
    Start({.environmentVolume = false, .ratioLabel = true, .dropdownProperties = ""});
    SetVolumes({0.7f, 0.7f, 0.7f});
    const RefCounterPtr<SettingsScreen> settings = MakeSettings();
    settings->Show(0);
    Slide(*settings, "SoundVolume", 0.3f);
    // With no EnvironmentVolume slider, the effects slider writes both effects and background;
    // music keeps its 0.7.
    EXPECT_EQ(ReadVolumes(), (Volumes{0.3f, 0.3f, 0.7f}));
    Toggle(*settings, "SoundVolume");
    EXPECT_EQ(ReadVolumes(), (Volumes{0.0f, 0.0f, 0.7f}));
}

// The test sound plays when the effects volume is let go of or switched
// on, not while it moves.
TEST_F(SettingsScreenTest, TheEffectsVolumeSoundsWhenItIsSet) {
    Start();
    // Effects start at 0, so the SoundVolume box shows silence when the popup opens.
    SetVolumes({0.0f, 0.7f, 0.7f});
    const RefCounterPtr<SettingsScreen> settings = MakeSettings();
    settings->Show(0);
    const auto soundsPlayed = [this] {
        std::vector<RefCounterPtr<CadiSound>> sounds;
        // Counts sounds in the engine with event "Ding", the event of the layout's SoundVolumeTest
        // sound.
        context->GetSoundEngine().FindSounds(CadiSoundPredicateForEvent("Ding"), sounds);
        return sounds.size();
    };
    ASSERT_EQ(soundsPlayed(), 0u);
    Slide(*settings, "SoundVolume", 0.4f);
    EXPECT_EQ(soundsPlayed(), 0u);
    settings->OnSliderReleased(*Find<TSlider>(*settings, "SoundVolume"));
    // The release, not the earlier value change, plays the sound once.
    EXPECT_EQ(soundsPlayed(), 1u);
    // The box shows the silence of the showing: checking it switches the sound on.
    Toggle(*settings, "SoundVolume");
    // Checking the box plays the sound again; the next uncheck adds none.
    EXPECT_EQ(soundsPlayed(), 2u);
    Toggle(*settings, "SoundVolume");
    EXPECT_EQ(soundsPlayed(), 2u);
}

TEST_F(SettingsScreenTest, ButtonsCloseWithTheirNameUnlessTheyAreKnown) {
    Start();
    const struct {
        const char* button;
        ModalResult result;
    } cases[] = {
        {"Other", ModalResult::MakeCommand("Other")},
        // Without a language popup the language button is a button like any other.
        {"Language", ModalResult::MakeCommand("Language")},
        {"Help", {}},
        {"Cancel", {}},
    };
    for (const auto& c : cases) {
        // Reset before each case so the toggle below always sets the box to true and the check
        // after the click is meaningful.
        PlayerManager::GetInstance()->GetActivePlayer()->SetLeftHanded(false);
        const RefCounterPtr<SettingsScreen> settings = MakeSettings();
        settings->Show(0);
        Toggle(*settings, "LeftHanded");
        Click(*settings, c.button);
        EXPECT_EQ(settings->GetResult(), c.result) << c.button;
        // Help is listed in KnownButtons, so it returns an empty result and the popup stays shown;
        // every other button closes it.
        EXPECT_EQ(settings->IsShown(), std::string(c.button) == "Help") << c.button;
        // Every button but Cancel copies the left-handed box into the player.
        EXPECT_EQ(PlayerManager::GetInstance()->GetActivePlayer()->IsLeftHanded(),
                  std::string(c.button) != "Cancel")
            << c.button;
    }
}

TEST_F(SettingsScreenTest, EnterWithAltAndClicksOutsideLeaveThePopupOpen) {
    Start();
    const RefCounterPtr<SettingsScreen> settings = MakeSettings();
    settings->Show(0);
    KeyboardInputEventSource keyboard;
    keyboard.PressKey(kKeyAlt, false);
    // With Alt held this Enter must not accept; the same source is passed after release so only
    // the Alt state differs.
    settings->OnKeyDown(&keyboard, kKeyAnyEnter);
    keyboard.ReleaseKey(kKeyAlt);
    // A click outside the popup is ignored and leaves it open.
    settings->OnClickOutside({});
    EXPECT_TRUE(settings->IsShown());
    settings->OnKeyDown(&keyboard, kKeyAnyEnter);
    EXPECT_EQ(settings->GetResult().kind, ModalResult::kOk);
}

TEST_F(SettingsScreenTest, TheLabelsShowTheModeInForce) {
    for (const bool ratioLabel : {true, false}) {
        Start({.environmentVolume = true, .ratioLabel = ratioLabel, .dropdownProperties = ""});
        context->GetWindowModeController().SetVideoMode({1024, 768, 32}, false);
        const RefCounterPtr<SettingsScreen> settings = MakeSettings();
        settings->Show(0);
        // At 1024x768 the label reads "1024x768" with the ratio in its own label, or "1024x768
        // (4:3)" when there is no ratio label.
        const std::string label = Find<TText>(*settings, "ResolutionLabel")->GetTextGraphic().GetText();
        if (ratioLabel) {
            EXPECT_EQ(label, "1024x768");
            EXPECT_EQ(Find<TText>(*settings, "ResolutionRatioLabel")->GetTextGraphic().GetText(), "4:3");
        } else {
            EXPECT_EQ(label, "1024x768  (4:3)");
        }
        // Released before the next pass, whose Start writes a new layout and makes a new context.
        manager->ReleaseScreens();
    }
}

// The factory keeps one popup; a rebuilt one takes its place there and still
// puts back the state from before the popup was shown.
TEST_F(SettingsScreenTest, ARebuiltPopupStillCancelsToTheStateBeforeItWasShown) {
    Start();
    StandardScreenFactory& factory = manager->GetStandardScreens();
    RefCounterPtr<SettingsScreen> settings;
    ASSERT_TRUE(factory.CreateSettingsScreen(settings));
    RefCounterPtr<SettingsScreen> again;
    ASSERT_TRUE(factory.CreateSettingsScreen(again));
    // The factory returns the same popup on a second call.
    EXPECT_EQ(again.Get(), settings.Get());

    SetVolumes({0.7f, 0.7f, 0.7f});
    settings->Show(0);
    Click(*settings, "CursorOff");
    Slide(*settings, "SoundVolume", 0.1f);
    // Reload rebuilds the popup, after which the factory hands out a new object carrying the
    // choices made so far.
    settings->Reload(ProgressInfo());
    RefCounterPtr<SettingsScreen> rebuilt;
    ASSERT_TRUE(factory.CreateSettingsScreen(rebuilt));
    ASSERT_NE(rebuilt.Get(), settings.Get());
    // The rebuilt popup still shows CursorOff as in force, and its Escape restores Auto and the
    // volumes from before the first Show.
    EXPECT_TRUE(Find<TButton>(*rebuilt, "CursorOff")->GetCore().IsGrayed());
    rebuilt->OnKeyDown(nullptr, kKeyEscape);
    EXPECT_EQ(context->GetCursorMode(), CursorMode::Auto);
    EXPECT_EQ(ReadVolumes(), (Volumes{0.7f, 0.7f, 0.7f}));
}

// The scripted monitor offers several modes: the drop-down is offered.
TEST_F(SettingsScreenTest, TheResolutionButtonIsEnabledWithSeveralModes) {
    Start();
    // Start's monitor must offer more than one mode for the button to be enabled.
    ASSERT_GT(context->GetWindowModeController().GetAvailableVideoModes().size(), 1u);
    const RefCounterPtr<SettingsScreen> settings = MakeSettings();
    // The drop-down exists as soon as the popup is constructed, before Show.
    ASSERT_NE(settings->GetDropdown(), nullptr);
    settings->Show(0);
    EXPECT_TRUE(Find<TButton>(*settings, "Resolution")->IsEnabled());
}

}  // namespace
}  // namespace kol

namespace kol {
namespace {

// A settings popup that runs its script as it updates.
class ScriptedSettings : public SettingsScreen {
public:
    using SettingsScreen::SettingsScreen;

    // Runs the actions scheduled for this update before the popup's own update of the frame.
    void Update() override {
        script.RunUpdate();
        SettingsScreen::Update();
    }

    // Counts the popup's updates and holds the actions keyed to an update number.
    testing::UpdateScript script;
};

// The popup runs modally over the main screen, and the questions it asks
// are answered as their frames are presented.
class SettingsScreenFlowTest : public testing::SettingsScreenFixture {
protected:
    // Only builds the popup; RunSettings is what shows it modally.
    void StartShown() {
        Start();
        settings = MakeRef<ScriptedSettings>(*manager, "framework/Popups/Settings", ProgressInfo());
    }
    // Runs the popup; the action runs at its third update, then Escape or
    // Enter closes it.
    void RunSettings(const std::function<void()>& action, EngineKeyCode closingKey) {
        // Scheduled three updates past the current count, so the popup has run for a few frames
        // first; the key is sent with no source, so Enter accepts and Escape cancels.
        settings->script.At(settings->script.updates + 3, [this, action, closingKey] {
            action();
            settings->OnKeyDown(nullptr, closingKey);
        });
        // The main screen opens the popup modally at its next update; Step then runs the loop
        // until the main script is done.
        main->script.At(main->script.updates + 1, [this] { manager->ShowModal(settings, false, 0.0); });
        Step();
    }
    // Answers the display-mode question with the button once it has counted
    // down to the time left; none: it times out.
    void AnswerQuestion(const char* button, float at) {
        // Runs after every presented frame: it clicks once the countdown reaches the time left, so
        // "Yes" at 0.9 waits until 0.9 s remain, while a null button never answers and the
        // question times out.
        watch.action = [this, button, at] {
            impl::ConfirmVideoModeScreen* question = settings->GetConfirmation();
            if (button == nullptr || !question->IsShown() || question->GetRemainingTime() > at) {
                return;
            }
            ++answers;
            RefCounterPtr<TButton> found;
            ASSERT_TRUE(question->GetObjects().FindObject(button, found));
            question->OnButtonClick(*found);
        };
    }
    // Sends the keys to the drop-down once it is shown.
    void PickInDropdown(const std::vector<EngineKeyCode>& keys) {
        // While the drop-down is hidden, any shown question is answered No; once shown, all keys
        // are sent on one frame.
        watch.action = [this, keys] {
            impl::ResolutionDropdown* dropdown = settings->GetDropdown();
            if (!dropdown->IsShown()) {
                AnswerQuestionIfShown();
                return;
            }
            for (const EngineKeyCode key : keys) {
                dropdown->OnKeyDown(nullptr, key);
            }
        };
    }
    // Clicks No on the display-mode question when it is shown and counts the answer.
    void AnswerQuestionIfShown() {
        impl::ConfirmVideoModeScreen* question = settings->GetConfirmation();
        if (question->IsShown()) {
            ++answers;
            RefCounterPtr<TButton> no;
            ASSERT_TRUE(question->GetObjects().FindObject("No", no));
            question->OnButtonClick(*no);
        }
    }
    void ToggleFullScreen() const {
        RefCounterPtr<TCheckBox> box;
        ASSERT_TRUE(settings->GetObjects().FindObject("Fullscreen", box));
        box->SetChecked(!box->IsChecked());
    }
    // Uses EXPECT because the function returns a value; a missing box reads as unchecked.
    bool IsFullScreenChecked() const {
        RefCounterPtr<TCheckBox> box;
        EXPECT_TRUE(settings->GetObjects().FindObject("Fullscreen", box));
        return box && box->IsChecked();
    }

    RefCounterPtr<ScriptedSettings> settings;
    // Questions answered by the watch; the list test resets it for each case.
    int answers = 0;
};

TEST_F(SettingsScreenFlowTest, FullScreenRevertsUnlessTheQuestionIsAnsweredYes) {
    StartShown();
    const struct {
        const char* button;
        float at;
        bool kept;
    } cases[] = {{nullptr, 0.0f, false}, {"No", 5.0f, false}, {"Yes", 0.9f, true}};
    for (const auto& c : cases) {
        // Each case starts windowed, so the toggle asks to go full screen.
        context->GetWindowModeController().ChangeVideoMode(false);
        AnswerQuestion(c.button, c.at);
        bool fullScreenAfterQuestion = false;
        bool checkedAfterQuestion = false;
        RunSettings(
            [&] {
                ToggleFullScreen();
                // Read right after the toggle returns and expected to match the answer, so the
                // question has been settled by then, answered by the watch as frames were
                // presented.
                fullScreenAfterQuestion = context->GetWindow()->IsFullScreen();
                checkedAfterQuestion = IsFullScreenChecked();
            },
            kKeyAnyEnter);
        EXPECT_EQ(fullScreenAfterQuestion, c.kept) << c.at;
        EXPECT_EQ(checkedAfterQuestion, c.kept) << c.at;
        // kYes only when kept; both the No click and the timeout leave kNone.
        EXPECT_EQ(settings->GetConfirmation()->GetResult().kind,
                  c.kept ? ModalResult::kYes : ModalResult::kNone);
    }
}

// Cancel also undoes a switch that was confirmed while the popup was open.
TEST_F(SettingsScreenFlowTest, CancelUndoesAFullScreenConfirmedInThePopup) {
    StartShown();
    context->GetWindowModeController().SetVideoMode({1024, 768, 32}, false);
    // Answered Yes with 9 s left, so the switch is confirmed early while the popup stays open.
    AnswerQuestion("Yes", 9.0f);
    bool confirmed = false;
    RunSettings(
        [&] {
            ToggleFullScreen();
            confirmed = context->GetWindow()->IsFullScreen();
        },
        kKeyEscape);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(settings->GetResult(), ModalResult{});
    EXPECT_FALSE(context->GetWindow()->IsFullScreen());
    // Escape returns to windowed but keeps the 1024x768 set before the popup was shown.
    EXPECT_EQ(context->GetWindowModeController().GetVideoMode(), (VideoMode{1024, 768, 32}));
}

TEST_F(SettingsScreenFlowTest, AModeChosenInTheListIsAskedForOnlyInFullScreen) {
    const struct {
        bool fullScreen;
        std::vector<EngineKeyCode> keys;
        VideoMode expected;
        int questions;
    } cases[] = {
        // Windowed, one row down: taken without a question.
        {false, {kKeyDown, kKeyAnyEnter}, {1280, 1024, 32}, 0},
        // The mode in force again: nothing happens.
        {false, {kKeyAnyEnter}, {1024, 768, 32}, 0},
        // Full screen: the question is answered No and the mode goes back.
        {true, {kKeyDown, kKeyAnyEnter}, {1024, 768, 32}, 1},
    };
    StartShown();
    for (const auto& c : cases) {
        // Each case starts from the same mode, windowed or full screen as the case says.
        context->GetWindowModeController().SetVideoMode({1024, 768, 32}, c.fullScreen);
        answers = 0;
        PickInDropdown(c.keys);
        std::string label;
        RunSettings(
            [&] {
                RefCounterPtr<TButton> resolution;
                ASSERT_TRUE(settings->GetObjects().FindObject("Resolution", resolution));
                // Opens the drop-down; the watch then sends the case's keys, and the label is read
                // after the click returns, so it already shows the resulting mode.
                settings->OnButtonClick(*resolution);
                RefCounterPtr<TText> text;
                ASSERT_TRUE(settings->GetObjects().FindObject("ResolutionLabel", text));
                label = text->GetTextGraphic().GetText();
            },
            kKeyAnyEnter);
        EXPECT_EQ(context->GetWindowModeController().GetVideoMode(), c.expected) << c.fullScreen;
        EXPECT_EQ(answers, c.questions) << c.fullScreen;
        EXPECT_EQ(label, FormatVideoModeTexts(c.expected).resolution) << c.fullScreen;
        // Choosing in the list never changes whether the window is full screen.
        EXPECT_EQ(context->GetWindow()->IsFullScreen(), c.fullScreen);
    }
}

TEST_F(SettingsScreenFlowTest, EffectsGoOffOnlyAfterAYes) {
    StartShown();
    for (const int answer : {ModalResult::kNo, ModalResult::kYes}) {
        // Each pass starts from Auto so Off can only come from the answer.
        context->SetEffectsMode(EffectsMode::Auto);
        // Closes every shown message box in the popup layer, other than the display-mode question,
        // with this pass's answer.
        watch.action = [&] {
            ScreenList& popups = manager->GetPopupLayer()->GetScreenList();
            for (const int32_t id : popups.GetIds()) {
                // Popup entries are transition sequences; the message box is the screen of the
                // newest node's transition.
                auto* sequence = dynamic_cast<impl::TransitionSequence*>(popups.Find(id));
                auto* box = sequence == nullptr
                                ? nullptr
                                : dynamic_cast<MessageScreen*>(
                                      &sequence->GetNewestNode()->GetTransition()->GetScreen());
                if (box != nullptr && box->IsShown() && box != settings->GetConfirmation()) {
                    box->CloseWithResult({answer, std::string()});
                }
            }
        };
        bool checked = false;
        RunSettings(
            [&] {
                RefCounterPtr<TCheckBox> box;
                ASSERT_TRUE(settings->GetObjects().FindObject("EffectsOff", box));
                box->SetChecked(true);
                // Read after SetChecked returns: a No leaves the box unchecked and the effects
                // mode at Auto.
                checked = box->IsChecked();
            },
            kKeyAnyEnter);
        const bool yes = answer == ModalResult::kYes;
        EXPECT_EQ(context->GetEffectsMode(), yes ? EffectsMode::Off : EffectsMode::Auto) << answer;
        EXPECT_EQ(checked, yes) << answer;
    }
}

}  // namespace
}  // namespace kol
