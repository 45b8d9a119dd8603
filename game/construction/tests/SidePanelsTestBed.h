/*
 * Writes a small data folder (font, pictures, a particle file, a sound and texts) through
 * PanelBed. It builds the construction screen from panel XML that Panel and Panels generate, with
 * an AdditionalPanelController over that screen. The controller's requests land in a
 * RecordedBuildingActions. MakePanels must run before any lookup helper, since they all
 * dereference screen. Every MakePanels rewrites the animation file and clears the loader cache, so
 * a test can remake the screen with other panels or without hide animations.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TText.h"
#include "engine/ui/testing/TestArt.h"
#include "game/construction/AdditionalPanelController.h"
#include "game/construction/BuildingActions.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/testing/PanelBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"
#include "host/sound/testing/SoundFiles.h"

namespace Ombrion::testing {

// Records the actions the side panel asks for: "build <i>", "upgrade <i>".
class RecordedBuildingActions : public BuildingActions {
public:
    // For example, Build(2) appends "build 2" and Upgrade(0) appends "upgrade 0", in call order.
    void Build(int32_t building) override { asked.push_back("build " + std::to_string(building)); }
    void Upgrade(int32_t building) override { asked.push_back("upgrade " + std::to_string(building)); }

    std::vector<std::string> asked;
};

// A construction screen "test/Screens/Construction" of 800 x 600 with the
// four side panels, each disabled, over the test tuning's buildings (0 Gold,
// 1 the time tool "Tool2", 2 "Tool3", 3 the super building; build costs 5,
// 6, 7, 20, upgrade costs 8, 9, 10). Each panel's "show<kind>" and
// "hide<kind>" animation turns it over one second. Icons come from the
// pictures "gfx/benefit_<suffix>"; the benefit texts' "TextId" is
// "Benefits/Benefit_" in the document "test".
class SidePanelsTestBed : public ::testing::Test {
protected:
    // Matches what Animation writes: ten frames of 0.1 s each.
    static constexpr float kAnimationSeconds = 1.0f;

    ~SidePanelsTestBed() override {
        panels.Reset();
        screen.Reset();
    }

    // The panel's element; the objects named in left out are not written.
    static std::string Panel(const std::string& name, const std::vector<std::string>& leftOut = {}) {
        // An object is kept unless its name appears in leftOut.
        const auto keep = [&](const std::string& object) {
            return std::find(leftOut.begin(), leftOut.end(), object) == leftOut.end();
        };
        // A text object uses the "Box" font at width 200 with the given keys, or is an empty
        // string when left out.
        const auto text = [&](const std::string& object, const std::string& keys) {
            return keep(object)
                       ? "<" + object + "><Source>Box</Source><Width>200</Width>" + keys + "</" + object + ">"
                       : std::string();
        };
        // Icon samples all point at the "gfx/benefit_" prefix; the icons written under that prefix
        // carry suffixes.
        const auto sample = [&](const std::string& object) {
            return keep(object) ? "<" + object + "><Source>gfx/benefit_</Source></" + object + ">"
                                : std::string();
        };
        // Build and upgrade panels get the benefit description, the cost texts, a button and its
        // emitter. Upgrade and done panels get the upgrade description and the "gfx/done" picture.
        // The blueprint panel gets only its GetBlueprint button.
        const bool build = name == "BuildPanel";
        const bool upgrade = name == "UpgradePanel";
        const bool done = name == "DonePanel";
        std::string texts;
        std::string images;
        std::string objects;
        if (build || upgrade) {
            texts += text("BenefitDescription", "<TextId>Benefits/Benefit_</TextId>");
        }
        if (upgrade || done) {
            texts += text("UpgradeDescription", "<TextId>Benefits/Benefit_</TextId>");
            if (keep("BenefitDone")) {
                images += "<BenefitDone><Source>gfx/done</Source></BenefitDone>";
            }
        }
        if (build || upgrade) {
            // The button is named "Build" or "Upgrade", and its caption text is the same word; its
            // emitter adds "PE", as in "BuildPE".
            const std::string button = build ? "Build" : "Upgrade";
            texts += text("CostValue", "<Text>?</Text>") + text("CostValueTooExpensive", "<Text>?</Text>");
            if (keep(button)) {
                objects += "<TButton><" + button +
                           "><Source>gfx/button</Source><Caption><Source>Box</Source><Text>" + button +
                           "</Text></Caption></" + button + "></TButton>";
            }
            // The emitter uses the "Sparks" emitter from the particle file that WriteData writes.
            if (keep(button + "PE")) {
                objects += "<TParticleEmitter><" + button +
                           "PE><Source>fx/stones.ptc</Source><EmitterName>Sparks</EmitterName></" + button +
                           "PE></TParticleEmitter>";
            }
        }
        if (name == "BlueprintPanel") {
            objects += "<TButton><GetBlueprint><Source>gfx/button</Source></GetBlueprint></TButton>";
        }
        // Build and upgrade panels carry BenefitIconSample; upgrade and done panels carry
        // UpgradedBenefitIconSample, so the upgrade panel has both.
        const std::string samples = (build || upgrade ? sample("BenefitIconSample") : std::string()) +
                                    (upgrade || done ? sample("UpgradedBenefitIconSample") : std::string());
        // Every panel is 200 x 300 at left+600, top+100 and starts disabled. All its texts share
        // one TText element and all its pictures one TImage element.
        return "<" + name +
               "><Width>200</Width><Height>300</Height><Position>left+600,top+100</Position><Enabled>false"
               "</Enabled><TText>" +
               texts + "</TText><TImage>" + images + "</TImage>" + objects + samples + "</" + name + ">";
    }

    // Panels follow the fixed layout order. leftOutPanel drops a whole panel, while leftOut drops
    // the named objects from every panel that has them.
    static std::string Panels(const std::string& leftOutPanel = "",
                              const std::vector<std::string>& leftOut = {}) {
        std::string panels;
        for (const char* name : {"BlueprintPanel", "BuildPanel", "UpgradePanel", "DonePanel"}) {
            if (name != leftOutPanel) {
                panels += Panel(name, leftOut);
            }
        }
        return panels;
    }

    // The show and hide animations of every panel, or none.
    void WriteAnimations(bool withHideAnimations = true) const {
        std::string animations;
        // Each kind gets its "show<kind>" animation on its panel. The "hide<kind>" animation is
        // added only when withHideAnimations is true.
        for (const char* kind : {"blueprint", "build", "upgrade", "done"}) {
            const std::string panel = PanelOfKind(kind);
            animations += Animation(std::string("show") + kind, panel);
            if (withHideAnimations) {
                animations += Animation(std::string("hide") + kind, panel);
            }
        }
        bed.GetEnvironment().GetData().WriteGameData(
            "xml/animations.xml",
            "<Animations><Construction><ScreenName>test/Screens/Construction</ScreenName>" + animations +
                "</Construction></Animations>");
        // The cache is cleared so the next screen reads this file afresh.
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    void MakePanels(const std::string& panelsXml = Panels(), bool withHideAnimations = true) {
        // The controller is dropped before the screen it was made over. Animations and screens are
        // written before the screen is made, so that it loads them.
        panels.Reset();
        screen.Reset();
        WriteAnimations(withHideAnimations);
        bed.WriteScreens("<Construction><TPanel>" + panelsXml + "</TPanel></Construction>");
        screen = bed.MakeScreen("Construction");
        panels = kol::MakeRef<AdditionalPanelController>(*screen, bed.GetStatePtr(), actions);
    }

    // Advances the screen's animations.
    void Update(float seconds) const {
        // One update event carries the elapsed seconds to everything listening on the screen.
        screen->GetEventSource().Fire(&kol::ScreenEventSink::OnScreenUpdate, screen.Get(), seconds);
    }
    // Long enough for every show or hide animation to end.
    void FinishAnimations() const {
        // Twelve steps of 0.1 s make 1.2 s, past the one-second kAnimationSeconds.
        for (int step = 0; step < 12; ++step) {
            Update(0.1f);
        }
    }

    template <typename T>
    kol::RefCounterPtr<T> Find(const std::string& name) const {
        kol::RefCounterPtr<T> object;
        // Throws instead of returning an empty pointer, so a missing object stops the test at
        // once.
        if (!screen->GetObjects().FindObjectRecursive(name, object)) {
            throw std::runtime_error("missing " + name);
        }
        return object;
    }
    template <typename T>
    kol::RefCounterPtr<T> FindIn(const std::string& panel, const std::string& name) const {
        kol::RefCounterPtr<T> object;
        // The search covers only the named panel's children. A missing panel throws from Find; a
        // missing child throws naming both.
        if (!Find<kol::TPanel>(panel)->GetChildList().FindObjectRecursive(name, object)) {
            throw std::runtime_error("missing " + name + " in " + panel);
        }
        return object;
    }
    // Enabled is what counts as shown; the panels start disabled in the layout.
    bool IsShown(const std::string& panel) const { return Find<kol::TPanel>(panel)->IsEnabled(); }
    // The panels enabled now, in the order of the layout.
    std::vector<std::string> ShownPanels() const {
        std::vector<std::string> shown;
        for (const char* name : {"BlueprintPanel", "BuildPanel", "UpgradePanel", "DonePanel"}) {
            if (IsShown(name)) {
                shown.emplace_back(name);
            }
        }
        return shown;
    }
    std::string TextOf(const std::string& panel, const std::string& name) const {
        // Reads the text the graphic holds now, which is not necessarily the element's TextId.
        return FindIn<kol::TText>(panel, name)->GetTextGraphic().GetText();
    }
    // The sources of the panel's pictures in list order, but its button's.
    std::vector<std::string> ImageSources(const std::string& panel) const {
        std::vector<std::string> sources;
        for (const auto& object : Find<kol::TPanel>(panel)->GetChildList().GetObjects()) {
            // Only children that are TImage objects are kept; every other child is skipped.
            if (const auto* image = dynamic_cast<const kol::TImage*>(object.Get())) {
                sources.push_back(image->GetPicture().source);
            }
        }
        return sources;
    }
    int CountSounds(const char* event) const {
        std::vector<kol::RefCounterPtr<kol::CadiSound>> sounds;
        // Counts the sound engine's sounds that match the event, for example "building_locked"
        // from sfx.xml.
        bed.GetContext().GetSoundEngine().FindSounds(kol::CadiSoundPredicateForEvent(event), sounds);
        return static_cast<int>(sounds.size());
    }

    GameState& State() const { return bed.GetState(); }
    void SetStones(int32_t stones) const { State().GetAdventure().SetStonesCount(stones); }
    void SetStates(const std::string& states, const std::string& buildingCoins = "0,0,0",
                   const std::string& upgradingCoins = "0,0,0") const {
        // Building states and both coin lists are comma-separated strings, one entry per building;
        // the coin lists default to "0,0,0".
        State().GetBuildings().ApplyStates(states, buildingCoins, upgradingCoins);
    }

    // The bed calls WriteData to fill its data folder before anything is loaded.
    PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};
    RecordedBuildingActions actions;
    kol::RefCounterPtr<kol::TScreen> screen;
    kol::RefCounterPtr<AdditionalPanelController> panels;

private:
    // Any kind other than "blueprint", "build" or "upgrade" falls through to DonePanel.
    static std::string PanelOfKind(const std::string& kind) {
        if (kind == "blueprint") {
            return "BlueprintPanel";
        }
        if (kind == "build") {
            return "BuildPanel";
        }
        return kind == "upgrade" ? "UpgradePanel" : "DonePanel";
    }
    // Turns the panel by 90 degrees over one second.
    static std::string Animation(const std::string& condition, const std::string& panel) {
        // The same string names the animation and its code start condition, for example
        // "showbuild" on BuildPanel. The TimelineSpeed key gives each of its ten frames 0.1 s. The
        // rotation key frames run from 0 at frame 0 to 90 at frame 10.
        return "<Animation><Name>" + condition + "</Name><Object>" + panel + "</Object><StartCondition>Code" +
               "</StartCondition><StartConditionParam>" + condition +
               "</StartConditionParam><TimelineAnimation><FrameCount>10</FrameCount><ObjectAnimation>"
               "<ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame><FrameTime>0.1"
               "</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
               "<KeyFrame><Type>rotation</Type><Frame>0</Frame><RotationAngle>0</RotationAngle></KeyFrame>"
               "<KeyFrame><Type>rotation</Type><Frame>10</Frame><RotationAngle>90</RotationAngle></KeyFrame>"
               "</ObjectAnimation></TimelineAnimation></Animation>";
    }

public:
    // The icons "gfx/benefit_<suffix>" of the test tuning's benefits.
    static void WriteBenefitIcons(const kol::testing::LoaderDataFolder& data) {
        // Twelve 40 x 40 pictures, all the same filled colour, so a test tells icons apart by
        // their source, not their look.
        for (const char* suffix :
             {"coin", "coin1", "coin2", "coin3", "coin4", "tool2_timed", "tool2_zen", "tool2_timed_upgrade",
              "tool2_zen_upgrade", "tool3", "tool3_upgrade", "building4"}) {
            kol::testing::WriteDataPicture(data, std::string("gfx/benefit_") + suffix,
                                           kol::testing::MakeFilledPicture(40, 40, {200, 120, 40, 255}));
        }
    }

private:
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        using kol::testing::MakeFilledPicture;
        using kol::testing::WriteDataPicture;
        // Sets up the small window and the "Box" font that the panel texts use.
        kol::testing::WriteSmallWindowWithBoxFont(data);
        WriteDataPicture(data, "gfx/button_s", MakeFilledPicture(60, 20, {90, 140, 60, 255}));
        WriteDataPicture(data, "gfx/done", MakeFilledPicture(40, 40, {250, 250, 250, 255}));
        WriteBenefitIcons(data);
        // The emitter is stored under the name "Sparks" in "fx/stones.ptc", the file and name the
        // "PE" elements use.
        const host::particles::PtcEmitter sparks =
            kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.2f, {255, 255, 0, 255}), 0.5f);
        host::particles::PtcFolder effects;
        effects.entries.push_back(kol::testing::EmitterEntry("Sparks", sparks));
        data.WriteGameData("fx/stones.ptc", host::particles::WritePtcFile(effects));
        // The "building_locked" event plays "tone.wav", written below as a five-second sound under
        // "sfx/common".
        data.WriteGameData("xml/sfx.xml",
                           "<sfx><building_locked><File>tone.wav</File></building_locked></sfx>");
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 5.0});
        data.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        data.WriteGameData(
            "xml/text_project.xml",
            "<Texts><Coins><Coin_Upgrade><EN>A better coin</EN></Coin_Upgrade><Coin1><EN>Coin "
            "one</EN></Coin1>"
            "<Coin2><EN>Coin two</EN></Coin2><Coin3><EN>Coin three</EN></Coin3></Coins><Buildings><building4>"
            "<Benefit><EN>The whole city</EN></Benefit></building4></Buildings><Screens><ConstructionUI>"
            "<NotEnoughStonesLabel><EN>Too few stones</EN></NotEnoughStonesLabel></ConstructionUI></Screens>"
            "</Texts>");
        // Holds the "Benefits" texts of the "test" document, keyed "Benefit_<tool>_<kind>", which
        // the panels' TextId prefix selects from.
        data.WriteGameData(
            "xml/text_test.xml",
            "<Texts><Benefits><Benefit_Tool2_timed_normal><EN>Time</EN></Benefit_Tool2_timed_normal>"
            "<Benefit_Tool2_zen_normal><EN>Calm</EN></Benefit_Tool2_zen_normal><Benefit_Tool2_timed_upgrade>"
            "<EN>More time</EN></Benefit_Tool2_timed_upgrade><Benefit_Tool2_zen_upgrade><EN>More calm</EN>"
            "</Benefit_Tool2_zen_upgrade><Benefit_Tool3_normal><EN>Breakmany</EN></Benefit_Tool3_normal>"
            "<Benefit_Tool3_upgrade><EN>Breakmany plus</EN></Benefit_Tool3_upgrade></Benefits></Texts>");
        data.WriteGameData("xml/project.xml", "<project/>");
        // Cleared so nothing loaded before this folder was written is served from the cache.
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

}  // namespace Ombrion::testing
