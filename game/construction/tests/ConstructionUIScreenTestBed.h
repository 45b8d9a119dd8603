/*
 * Builds a fixture around one construction screen, with its stories and tutorials recorded instead
 * of run. The constructor first has the bed write the game data through WriteData: pictures, a
 * font, particle files, sounds, texts and animations. It then writes the map and screen layouts
 * and makes a screen manager over the bed's context. Tests call MakeScreen to set building states
 * and stones and to create the screen, OpenScreen to show it, and Step or StepFor, Click and
 * PressAt to drive it frame by frame. The manager must exist before MakeScreen, and the destructor
 * drops the screen before the manager.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/platform/MouseInputEvent.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/TButton.h"
#include "engine/ui/testing/TestArt.h"
#include "game/construction/ConstructionUIScreen.h"
#include "game/construction/tests/BuildingViewTestBed.h"
#include "game/construction/tests/ChooserTestBed.h"
#include "game/construction/tests/SidePanelsTestBed.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/testing/PanelBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"
#include "host/sound/testing/SoundFiles.h"

namespace Ombrion::testing {

// The construction screen whose stories and tutorials are recorded, not shown.
class RecordedPopupsScreen : public ConstructionUIScreen {
public:
    using ConstructionUIScreen::ConstructionUIScreen;

    // What the screen's opening transition does at its end.
    void FinishOpening() {
        SetActive(true);
        OnShown();
    }

    // "story <id>" and "tutorial <id>", in the order they were shown.
    std::vector<std::string> popups;

protected:
    // Records the story instead of running it. The "story " prefix lets stories and tutorials
    // share one ordered list.
    void RunStory(const std::string& id) override { popups.push_back("story " + id); }
    // Only the request's id is kept; the rest of the request is dropped.
    void RunTutorial(const TutorialRequest& request) override { popups.push_back("tutorial " + request.id); }
};

// The layouts of the chooser and of the side panels of their own test beds.
struct ChooserLayout : ChooserTestBed {
    using ChooserTestBed::Panel;
};
// Like ChooserLayout, this only re-declares the test bed's layout builder with a
// using-declaration, which makes it public here so ScreenLayout can call it.
struct SidePanelsLayout : SidePanelsTestBed {
    using SidePanelsTestBed::Panels;
};

// The construction screen "test/Screens/ConstructionUI" over the map
// "test/Screens/Construction" of the building view's test bed (buildings 0
// to 2 normal, 3 the super building, building N at (100 N, 100 + 50 N) of an
// 800 x 600 world) and the test game state (3 levels; building costs 5, 6,
// 7 and 20, upgrades 8, 9 and 10). The chooser's panel lies at the left
// edge, the side panels at (600, 100), 200 x 300; the description panel
// covers (250, 200) to (370, 300), over building 2; the balance and the
// menu buttons stand clear of every building (the buttons "Menu", "Zoom" and "Play" at (450, 540), (550, 540)
// and (650, 540)). The screen animations "open_DownButton" and "open_PlayButton" of the condition
// "popupbuttons" last 0.2 s and pop their buttons up from nothing. Every sound event plays a long tone.
class ConstructionUIScreenTestBed : public ::testing::Test {
protected:
    // The default frame length, used by Step and by each iteration of StepFor.
    static constexpr float kStep = 0.1f;

    // The bed is constructed before the body runs, so its data is written before the screens and
    // the manager are made.
    explicit ConstructionUIScreenTestBed(
        kol::testing::TestRenderer renderer = kol::testing::TestRenderer::Recording)
        : bed(WriteData, renderer) {
        // The map and the screen layouts are written together in one call, map first.
        bed.WriteScreens(MapLayout() + ScreenLayout());
        manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
    }
    // The screen is released before the manager it was made with, while bed is still alive.
    ~ConstructionUIScreenTestBed() override {
        screen.Reset();
        manager.Reset();
    }

    // A new screen over the buildings' states, joined by ",", and the stones.
    void MakeScreen(const std::string& states, int32_t stones) {
        // States are comma-joined; the two other lists are passed empty.
        State().GetBuildings().ApplyStates(states, "", "");
        State().GetAdventure().SetStonesCount(stones);
        // Replaces any earlier screen; the old one goes when its last reference is dropped.
        screen = MakeScreenOver(bed.GetStatePtr());
    }
    // Builds over any given state without touching screen, so a test can make a second screen.
    kol::RefCounterPtr<RecordedPopupsScreen> MakeScreenOver(
        const kol::RefCounterPtr<GameState>& state) const {
        return kol::MakeRef<RecordedPopupsScreen>(manager, state, "test/Screens/ConstructionUI",
                                                  "test/Screens/Construction", kol::ProgressInfo());
    }
    // Shown and opened, as after the game root showed it.
    void OpenScreen() const {
        // The opening transition is not played: FinishOpening runs its end straight after Show.
        screen->Show(0);
        screen->FinishOpening();
    }

    // A frame of the screen and of its map; the panels slide by the renderer's clock.
    void Step(float seconds = kStep) const {
        // Puts the same delta on the renderer, screen and map clocks, so panels, screen animations
        // and the map all advance one frame together in the single Update call.
        bed.GetContext().GetRenderer()->GetDefaultClock()->delta = seconds;
        screen->GetClock().delta = seconds;
        screen->GetMap().GetClock().delta = seconds;
        screen->Update();
    }
    // Whole kStep frames while the sum stays below seconds, so a remainder rounds up to a full
    // step: StepFor(0.25) steps at 0, 0.1 and 0.2, three times.
    void StepFor(float seconds) const {
        for (float passed = 0.0f; passed < seconds; passed += kStep) {
            Step();
        }
    }

    // Searches the screen's objects recursively. A missing name records a failure naming it and
    // returns an empty pointer.
    kol::RefCounterPtr<kol::TButton> Button(const std::string& name) const {
        kol::RefCounterPtr<kol::TButton> button;
        EXPECT_TRUE(screen->GetObjects().FindObjectRecursive(name, button)) << name;
        return button;
    }
    // Calls the click handler directly, so no hit test or press is involved.
    void Click(const std::string& name) const { screen->OnButtonClick(*Button(name)); }

    // A press of the left button at the window point, as the window hands it
    // to the screen and then to the map under it.
    void PressAt(const kol::FloatPoint& point) const {
        // The point is truncated to whole pixels by the casts.
        kol::MouseButtonEvent press;
        press.event.x = static_cast<int32_t>(point.x);
        press.event.y = static_cast<int32_t>(point.y);
        screen->OnMouseDown(nullptr, press);
        // The map gets the press only; the release goes to the screen alone.
        screen->GetMap().OnMouseDown(nullptr, press);
        screen->OnMouseUp(nullptr, press);
    }

    // Counts the sounds the engine finds for the event at the moment of the call.
    int CountSounds(const char* event) const {
        std::vector<kol::RefCounterPtr<kol::CadiSound>> sounds;
        bed.GetContext().GetSoundEngine().FindSounds(kol::CadiSoundPredicateForEvent(event), sounds);
        return static_cast<int>(sounds.size());
    }

    GameState& State() const { return bed.GetState(); }
    // Reads the buildings' states back through Capture, to compare with what MakeScreen applied.
    std::string States() const { return State().GetBuildings().Capture().states; }

    PanelBed bed;
    kol::RefCounterPtr<kol::ScreenManager> manager;
    kol::RefCounterPtr<RecordedPopupsScreen> screen;

private:
    // Wraps the Sparks emitter of fx/map.ptc in an element named name, with extra placed before
    // the closing tag; Emitter("StonesPE", "<Enabled>false</Enabled>") ends in
    // "<Enabled>false</Enabled></StonesPE>".
    static std::string Emitter(const std::string& name, const std::string& extra = "") {
        return "<" + name + "><Source>fx/map.ptc</Source><EmitterName>Sparks</EmitterName>" + extra + "</" +
               name + ">";
    }

    static std::string MapLayout() {
        // Adds three things to the building view bed's map: a disabled building mouse-over effect,
        // an 800 x 600 world projection and a disabled firework panel.
        return BuildingViewTestBed::MapLayout(
            "Construction", 6, 6, "",
            "<BuildingMouseover><Enabled>false</Enabled><Source>fx/map.ptc</Source><EmitterName>Sparks"
            "</EmitterName></BuildingMouseover>",
            "<WorldProjection><Width>800</Width><Height>600</Height></WorldProjection>" +
                ConstructionFireworkPanel());
    }

    static std::string ConstructionFireworkPanel() {
        return "<TPanel><FireworkPanel><Enabled>false</Enabled><TParticleEmitter>" + Emitter("Spark0") +
               "</TParticleEmitter></FireworkPanel></TPanel>";
    }

    static std::string ScreenLayout() {
        std::string chooser = ChooserLayout::Panel();
        // rfind puts the 120-wide move into the last DisplaySelection element. If the tag is
        // missing, insert gets npos and throws std::out_of_range.
        chooser.insert(chooser.rfind("</DisplaySelection>"), "<Move><Size>120,0</Size></Move>");
        const std::string button = "<Source>gfx/button</Source>";
        // Panel positions add up as follows. The balance panel sits at 690 and moves down 60, and
        // the menu panel sits at 450, 540 and moves up 60. Menu, Zoom and Play lie at 0, 100 and
        // 200 inside the menu panel, which places them at x 450, 550 and 650.
        return "<ConstructionUI><Properties><HoverThreshold>1</HoverThreshold></Properties><TPanel>" +
               chooser +
               "<ResourceAmountPanel><Width>100</Width><Height>60</Height><Position>left+690,top+0</Position>"
               "<Move><Size>0,60</Size></Move><TText><BalanceText><Source>Box</Source><Width>100</Width>"
               "<Text>0</Text></BalanceText></TText><TParticleEmitter>" +
               Emitter("StonesPE", "<Enabled>false</Enabled>") +
               "</TParticleEmitter></ResourceAmountPanel>"
               "<MenuPanel><Width>300</Width><Height>50</Height><Position>left+450,top+540</Position>"
               "<Move><Size>0,-60</Size></Move><TButton><Menu>" +
               button + "<Position>left+0,top+0</Position></Menu><Zoom><Enabled>false</Enabled>" + button +
               "<Position>left+100,top+0</Position></Zoom><Play>" + button +
               "<Position>left+200,top+0</Position></Play></TButton></MenuPanel>"
               "<DescriptionPanel><Width>120</Width><Height>100</Height><Position>left+250,top+200</Position>"
               "<TText><BuildingName><Source>Box</Source><Width>120</Width></BuildingName><Description>"
               "<Source>Box</Source><Width>120</Width></Description></TText></DescriptionPanel>" +
               SidePanelsLayout::Panels() + "</TPanel><TParticleEmitter>" + Emitter("Unlock") +
               Emitter("UseStone") + "</TParticleEmitter></ConstructionUI>";
    }

    // Code starts the animation under the condition "popupbuttons". Two frames at a frame time of
    // 0.1 give 0.2 s. Scale and alpha both go from 0 at frame 0 to 1 at frame 2.
    static std::string OpenAnimation(const std::string& name, const std::string& object) {
        return "<Animation><Name>" + name + "</Name><Object>" + object +
               "</Object><StartCondition>Code</StartCondition><StartConditionParam>popupbuttons"
               "</StartConditionParam><TimelineAnimation><FrameCount>2</FrameCount><ObjectAnimation>"
               "<ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame><FrameTime>0.1"
               "</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
               "<KeyFrame><Type>scale</Type><Frame>0</Frame><Scale>0,0</Scale></KeyFrame>"
               "<KeyFrame><Type>scale</Type><Frame>2</Frame><Scale>1,1</Scale></KeyFrame>"
               "<KeyFrame><Type>alpha</Type><Frame>0</Frame><Alpha>0</Alpha></KeyFrame>"
               "<KeyFrame><Type>alpha</Type><Frame>2</Frame><Alpha>1</Alpha></KeyFrame></ObjectAnimation>"
               "</TimelineAnimation>"
               "</Animation>";
    }

    // Run by the bed while it is being built, before any layout is written.
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        using kol::testing::MakeFilledPicture;
        using kol::testing::WriteDataPicture;
        BuildingViewTestBed::WriteData(data, 6, 6);
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
        WriteDataPicture(data, "gfx/button_s", MakeFilledPicture(60, 40, {90, 140, 60, 255}));
        WriteDataPicture(data, "gfx/done", MakeFilledPicture(40, 40, {250, 250, 250, 255}));
        // Writes buildings 1 to 4, each as an 80 x 80 picture plus a blueprint picture in a
        // different colour.
        for (int number = 1; number <= 4; ++number) {
            const std::string name = "gfx/building" + std::to_string(number);
            WriteDataPicture(data, name, MakeFilledPicture(80, 80, {200, 120, 40, 255}));
            WriteDataPicture(data, name + "_blueprint", MakeFilledPicture(80, 80, {40, 80, 220, 255}));
        }
        for (const char* sample : {"BluePrint", "Build", "BuildUnavailable", "Upgrade", "UpgradeUnavailable",
                                   "AllDone", "Overlay", "Lock"}) {
            WriteDataPicture(data, std::string("gfx/") + sample, MakeFilledPicture(20, 20, {0, 0, 255, 255}));
        }
        WriteDataPicture(data, "gfx/Marker", MakeFilledPicture(80, 10, {255, 0, 0, 255}));
        SidePanelsTestBed::WriteBenefitIcons(data);
        // One emitter named Sparks is written as both fx/chooser.ptc and fx/stones.ptc.
        const host::particles::PtcEmitter sparks =
            kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.2f, {255, 255, 0, 0}), 0.5f);
        host::particles::PtcFolder effects;
        effects.entries.push_back(kol::testing::EmitterEntry("Sparks", sparks));
        data.WriteGameData("fx/chooser.ptc", host::particles::WritePtcFile(effects));
        data.WriteGameData("fx/stones.ptc", host::particles::WritePtcFile(effects));
        std::string sounds;
        // Every sound event points at the same tone.wav.
        for (const char* event :
             {"click", "newstone", "interface_movein", "interface_moveout", "buildingside_unlock",
              "buildingside_lastbuilding_unlock", "construction_upgrade", "building_locked"}) {
            sounds += std::string("<") + event + "><File>tone.wav</File></" + event + ">";
        }
        data.WriteGameData("xml/sfx.xml", "<sfx>" + sounds + "</sfx>");
        // A 5 s WAV, so a played tone stays audible over many frames.
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 5.0});
        data.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        data.WriteGameData("xml/text_project.xml", "<Texts/>");
        data.WriteGameData("xml/text_test.xml", "<Texts/>");
        data.WriteGameData("xml/project.xml", "<project/>");
        data.WriteGameData(
            "xml/animations.xml",
            "<Animations><ConstructionUI><ScreenName>test/Screens/ConstructionUI</ScreenName>" +
                OpenAnimation("open_DownButton", "Down") + OpenAnimation("open_PlayButton", "Play") +
                "</ConstructionUI></Animations>");
        // Clears the loader cache so the newly written files are read, not resources cached from
        // earlier writes under the same paths.
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

}  // namespace Ombrion::testing
