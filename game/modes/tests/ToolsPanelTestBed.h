/*
 * Builds the tools panel tests' world: data files with pictures, a particle effect, sounds, texts,
 * animations and a project document, a game screen layout from generated XML, and the controllers
 * under test. WriteScreen writes the layout, MakeScreen replaces the screen manager, the game
 * screen, the popup host and the account panel, and MakePanel does both and then builds the tools
 * panel on top of them. ToolsPanel generates the panel layout with any named objects left out, so
 * tests can check what construction demands. Objects are released in an order where each goes
 * before what it refers to, both in the destructor and before every rebuild.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/screen/ToolAccountPanelController.h"
#include "game/board/screen/TutorialPopupHost.h"
#include "game/modes/ToolSlotView.h"
#include "game/modes/ToolsPanelController.h"
#include "game/modes/tests/GameScreenTestBed.h"
#include "game/state/BonusAccountState.h"
#include "game/state/ToolRecord.h"
#include "game/ui/testing/PanelBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"
#include "host/sound/testing/SoundFiles.h"

namespace Ombrion::testing {

// Keeps the popups the account panel asks to run instead of running them.
class KeptTutorialHost final : public TutorialPopupHost {
public:
    // The host only keeps a reference to the screen, so the screen must outlive it.
    explicit KeptTutorialHost(const GameScreen& screen) : screen_(screen) {}

    const TutorialPopup& GetTutorialTemplate() const override { return screen_.GetTutorialPopup(); }
    // The popup is stored rather than shown, so tests can count the popups asked for and inspect
    // them.
    void RunTutorialPopup(const kol::RefCounterPtr<TutorialPopup>& popup) override {
        popups.push_back(popup);
    }

    std::vector<kol::RefCounterPtr<TutorialPopup>> popups;

private:
    const GameScreen& screen_;
};

// A game screen "test/Screens/Game" of 800 x 600 with the tool account panel
// "BonusAccount" and the tools panel "Tools" at (100, 400): slot n's images
// A, I, G and their "Upgrade" forms (40 x 40) at (100 + 60 n, 400), its price
// text C (Box font, 10 pixels a character, alpha 0; the Bolt's in red when
// active and blue when not) and its background BC (50 x 10) 50 pixels lower.
// The sounds "tool_disabled", "tool_inactive" and "tool_activate" play a long
// tone; the tooltip "project/Tooltips/TooltipGame" shows its text at once.
class ToolsPanelTestBed : public ::testing::Test {
protected:
    // The board's animations: "bonus_shake" turns its sprite by 90 degrees over one second.
    static constexpr const char* kAnimations =
        "<Animations><Match><ScreenName>development/Screens/MatchAnimations</ScreenName><Animation><Name>"
        "bonus_shake</Name><TimelineAnimation><FrameCount>10</FrameCount><ObjectAnimation><ObjectId>"
        "TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame><FrameTime>0.1</FrameTime>"
        "</KeyFrame></ObjectAnimation><ObjectAnimation><ObjectId>TimelineSprite</ObjectId><KeyFrame><Type>"
        "rotation</Type><Frame>0</Frame><RotationAngle>0</RotationAngle></KeyFrame><KeyFrame><Type>rotation"
        "</Type><Frame>10</Frame><RotationAngle>90</RotationAngle></KeyFrame></ObjectAnimation>"
        "</TimelineAnimation></Animation></Match><Popup><ScreenName>development/Screens/PopupTransition"
        "</ScreenName></Popup></Animations>";

    // Mode numbers handed to the screen, the account panel, the tools panel and the bonus account.
    static constexpr int32_t kAdventure = 0;
    static constexpr int32_t kTournament = 1;
    // The slot grid in screen pixels: slot n's left edge is at 100 + 60 n, so the Crown, at kind
    // 2, would sit at 220.
    static constexpr float kSlotLeft = 100.0f;
    static constexpr float kSlotTop = 400.0f;
    static constexpr float kSlotStep = 60.0f;

    // The tools panel goes first because it holds the account panel and host; the account panel
    // goes before the host and screen it was built from, and the manager goes last.
    ~ToolsPanelTestBed() override {
        panel.Reset();
        accountPanel.reset();
        host.reset();
        screen.Reset();
        manager.Reset();
    }

    // The parts of a drop-out holder: MainPart's "Background", the click
    // area over the panel's first 120 pixels, the buttons at (600, 490) and
    // the caption.
    static constexpr const char* kDropoutParts =
        "<TPanel><ClickArea><Width>120</Width><Height>120</Height><Position>left+0,top+0</Position>"
        "<ClickArea>true</ClickArea></ClickArea></TPanel><TButton><BonusOut><Source>gfx/button</Source>"
        "<Position>left+500,top+90</Position></BonusOut><BonusIn><Source>gfx/button</Source><Position>"
        "left+500,top+90</Position></BonusIn></TButton><TText><CaptionText><Source>Box</Source><Text>Tools</"
        "Text>"
        "</CaptionText></TText>";

    // The tools panel's objects but those named in left out, with the drop-out's parts when asked.
    static std::string ToolsPanel(const std::vector<std::string>& leftOut = {}, bool withDropout = false) {
        // True when the name is not among those left out.
        const auto keep = [&](const std::string& name) {
            return std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end();
        };
        std::string images;
        std::string emitters;
        std::string texts;
        for (int32_t kind = 0; kind < kToolCount; ++kind) {
            const std::string name = GetToolName(kind);
            // The horizontal offset of slot kind within the panel; kind 2 gives "left+120".
            const std::string left = "left+" + std::to_string(60 * kind);
            for (const std::string& image : {name + "A", name + "I", name + "G", name + "UpgradeA",
                                             name + "UpgradeI", name + "UpgradeG"}) {
                if (keep(image)) {
                    images += "<" + image + "><Source>gfx/tool</Source><Position>" + left +
                              ",top+0</Position></" + image + ">";
                }
            }
            if (keep(name + "BC")) {
                images += "<" + name + "BC><Source>gfx/price</Source><Position>" + left +
                          ",top+50</Position></" + name + "BC>";
            }
            for (const std::string& emitter : {name + "L", name + "F"}) {
                if (keep(emitter)) {
                    emitters += "<" + emitter +
                                "><Source>fx/tools.ptc</Source><EmitterName>Sparks</EmitterName>"
                                "<Position>" +
                                left + ",top+0</Position></" + emitter + ">";
                }
            }
            if (keep(name + "C")) {
                // Only the Bolt's price has active and inactive colours; every other price falls
                // back to the panel's own colours.
                const std::string colours =
                    kind == ToolKind::Bolt
                        ? "<ColorActive>ff0000</ColorActive><ColorInactive>0000ffff</ColorInactive>"
                        : "";
                // The price starts with the placeholder "?" at alpha 0, so it fades in, and its
                // centre is the top-left corner.
                texts += "<" + name +
                         "C><Source>Box</Source><Text>?</Text><Width>50</Width><Alpha>0</Alpha><Position>" +
                         left + ",top+50</Position><Center>0,0</Center>" + colours + "</" + name + "C>";
            }
        }
        if (keep("TimeDisabled")) {
            images +=
                "<TimeDisabled><Source>gfx/price</Source><Position>left+0,top+100</Position></TimeDisabled>";
        }
        // The price effect template has no position of its own; its per-slot copies are placed at
        // the price centres.
        if (keep("CostP")) {
            emitters += "<CostP><Source>fx/tools.ptc</Source><EmitterName>Sparks</EmitterName></CostP>";
        }
        if (withDropout) {
            images += "<Background><Source>gfx/price</Source><Position>left+0,top+0</Position></Background>";
        }
        // All slot objects live inside MainPart, grouped by object type.
        const std::string mainPart = "<TPanel><MainPart><Width>600</Width><Height>120</Height><TImage>" +
                                     images + "</TImage><TParticleEmitter>" + emitters +
                                     "</TParticleEmitter><TText>" + texts + "</TText></MainPart></TPanel>";
        // Leaving out "MainPart" drops all slot objects with it, while the Tools panel itself
        // remains.
        return "<Tools><Width>600</Width><Height>120</Height><Position>left+100,top+400</Position>" +
               (keep("MainPart") ? mainPart : "") + (withDropout ? kDropoutParts : "") + "</Tools>";
    }

    // The game screen with the tools panel given, the account panel and the time panel.
    void WriteScreen(const std::string& tools = ToolsPanel()) const {
        // The account panel's balance text, its coin and not-enough-money effects, its coin and
        // its time lock.
        const std::string account =
            "<BonusAccount><Width>200</Width><Height>40</Height><TText><BonusMoney><Source>Box</"
            "Source><Text>?</Text>"
            "<Width>100</Width><Position>left+10,top+10</Position></BonusMoney></TText><TParticleEmitter>"
            "<CoinG><Source>fx/tools.ptc</Source><EmitterName>Sparks</EmitterName></CoinG>"
            "<NotEnoughMoney><Source>fx/tools.ptc</Source><EmitterName>Sparks</EmitterName></NotEnoughMoney>"
            "</TParticleEmitter><TImage><Coin><Source>gfx/coins</Source><Sprite>coin_1</Sprite></Coin>"
            "<TimeLock><Source>gfx/price</Source></TimeLock></TImage></BonusAccount>";
        const std::string time =
            "<Time><Width>200</Width><Height>20</Height><TImage><TimeProgress><Source>gfx/price</Source>"
            "</TimeProgress><ExtraTimeProgress><Source>gfx/price</Source></ExtraTimeProgress></TImage></"
            "Time>";
        // The account, tools and time panels sit side by side under one panel of the "Game"
        // screen.
        bed.WriteScreens("<Game><TPanel>" + account + tools + time + "</TPanel></Game>");
    }

    // The screen of the mode and its account panel showing the balance.
    void MakeScreen(int32_t mode = kAdventure, int64_t balance = 1000) {
        // Released in the same order as in the destructor before anything is rebuilt, so no
        // controller outlives the screen it refers to.
        panel.Reset();
        accountPanel.reset();
        host.reset();
        screen.Reset();
        manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
        screen = kol::MakeRef<TestGameScreen>("test/Screens/Game", manager, shell, bed.GetStatePtr(), mode,
                                              kol::ProgressInfo());
        // The host comes before the account panel because the account panel is built with it.
        host = std::make_unique<KeptTutorialHost>(*screen);
        accountPanel = std::make_unique<ToolAccountPanelController>(*screen, *host, bed.GetStatePtr(), mode);
        // The balance is set for the mode given, so a tournament screen shows the tournament's own
        // account.
        SetBalance(balance, mode);
    }
    // The full layout is written again each time, undoing any layout an earlier call left out
    // parts of.
    void MakePanel(int32_t mode = kAdventure, int64_t balance = 1000) {
        WriteScreen();
        MakeScreen(mode, balance);
        panel = kol::MakeRef<ToolsPanelController>(*screen, bed.GetStatePtr(), mode, *accountPanel, *host);
    }
    // The account panel is reset after the stored balance changes so that the shown balance
    // matches it at once, with no counting up.
    void SetBalance(int64_t balance, int32_t mode = kAdventure) const {
        bed.GetState().GetBonusAccount(mode).SetAccount(balance);
        accountPanel->ResetToAccount();
    }

    template <typename T>
    kol::RefCounterPtr<T> Find(const std::string& name) const {
        kol::RefCounterPtr<T> object;
        if (!screen->GetObjects().FindObjectRecursive(name, object)) {
            throw std::runtime_error("missing " + name);
        }
        return object;
    }
    // Shown means enabled; an object that is missing throws instead of reading as hidden.
    bool IsShown(const std::string& name) const { return Find<kol::TObject>(name)->IsEnabled(); }
    // Views of the tools' slots on the screen, not upgraded, each price 10.
    std::vector<ToolSlotView> MakeSlotViews(const std::vector<int32_t>& kinds) const {
        const kol::RefCounterPtr<kol::TParticleEmitter> costEffect = Find<kol::TParticleEmitter>("CostP");
        std::vector<ToolSlotView> views;
        for (const int32_t kind : kinds) {
            views.emplace_back(Find<kol::TPanel>("MainPart"), kind, false, *costEffect, 10);
        }
        return views;
    }

    GameState& State() const { return bed.GetState(); }

    // How many sounds of the event play now.
    int CountSounds(const char* event) const {
        std::vector<kol::RefCounterPtr<kol::CadiSound>> sounds;
        bed.GetContext().GetSoundEngine().FindSounds(kol::CadiSoundPredicateForEvent(event), sounds);
        return static_cast<int>(sounds.size());
    }

    // The bed writes its data with WriteData and records what is drawn.
    PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};
    TestShell shell;
    kol::RefCounterPtr<kol::ScreenManager> manager;
    kol::RefCounterPtr<TestGameScreen> screen;
    std::unique_ptr<KeptTutorialHost> host;
    std::unique_ptr<ToolAccountPanelController> accountPanel;
    // Declared last, so among the members it would be destroyed first; the destructor still
    // releases it explicitly, together with the others in their order.
    kol::RefCounterPtr<ToolsPanelController> panel;

    // The project document with the tutorial popup and further elements below its root.
    static void WriteProject(const kol::testing::LoaderDataFolder& data, const std::string& elements) {
        // Holds the tutorial popup template and the "TooltipGame" tooltip; elements are appended
        // inside the root.
        data.WriteGameData(
            "xml/project.xml",
            "<project><Popups><Tutorial><Width>200</Width><Height>100</Height>"
            "<TText><Message><Source>Box</Source><Width>180</Width></Message></TText></Tutorial>"
            "</Popups><Tooltips><TooltipGame><TImage><Body><Source>gfx/price</Source></Body><Right>"
            "<Source>gfx/price</Source></Right><Bottom><Source>gfx/price</Source></Bottom><Corner><Source>"
            "gfx/price</Source></Corner></TImage><TText><Text><Source>Box</Source></Text></TText>"
            "</TooltipGame></Tooltips>" +
                elements + "</project>");
        // The cache is cleared so the next load reads the new project document instead of an old
        // copy.
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

private:
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        using kol::testing::MakeFilledPicture;
        using kol::testing::WriteDataPicture;
        kol::testing::WriteSmallWindowWithBoxFont(data);
        WriteDataPicture(data, "gfx/tool", MakeFilledPicture(40, 40, {200, 120, 40, 255}));
        WriteDataPicture(data, "gfx/price", MakeFilledPicture(50, 10, {40, 40, 40, 255}));
        WriteDataPicture(data, "gfx/button_s", MakeFilledPicture(20, 20, {90, 140, 60, 255}));
        // Three 8 x 8 coin sprites, 10 pixels apart: coin_1 at x 0, coin_2 at 10, coin_3 at 20,
        // which fills the 30 x 8 picture.
        std::vector<kol::testing::AtlasEntry> coins;
        for (int n = 1; n <= 3; ++n) {
            const int left = 10 * (n - 1);
            coins.push_back({"coin_" + std::to_string(n), {left, 0, left + 8, 8}, {left, 0, left + 8, 8}});
        }
        kol::testing::WriteAtlasDescription(data, "gfx/coins", coins);
        WriteDataPicture(data, "gfx/coins", MakeFilledPicture(30, 8, {220, 180, 40, 255}));
        // One "Sparks" emitter shared by the lights, the price effects and the account panel's
        // effects.
        const host::particles::PtcEmitter sparks =
            kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.2f, {255, 255, 0, 255}), 0.5f);
        host::particles::PtcFolder effects;
        effects.entries.push_back(kol::testing::EmitterEntry("Sparks", sparks));
        data.WriteGameData("fx/tools.ptc", host::particles::WritePtcFile(effects));
        // All three tool sounds point to the same tone file.
        data.WriteGameData(
            "xml/sfx.xml",
            "<sfx><tool_disabled><File>tone.wav</File></tool_disabled><tool_inactive><File>"
            "tone.wav</File></tool_inactive><tool_activate><File>tone.wav</File></tool_activate>"
            "</sfx>");
        // The tone lasts 5 seconds, so a sound started by a test is still playing when it is
        // counted.
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 5.0});
        data.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        // An empty text document, so tooltips stay empty unless a test writes its own texts.
        data.WriteGameData("xml/text_project.xml", "<Texts/>");
        data.WriteGameData("xml/animations.xml", kAnimations);
        WriteProject(data, "");
        // Cleared once more so no earlier test's resources stay cached.
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

}  // namespace Ombrion::testing
