#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/ui/testing/TestArt.h"
#include "game/construction/ChooseBuildingPanelController.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/testing/PanelBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"
#include "host/sound/testing/SoundFiles.h"

namespace Ombrion::testing {

// The colour of every picture and sample of the chooser's test screen.
struct ChooserColours {
    kol::Color building{200, 120, 40, 255};
    kol::Color blueprint{40, 80, 220, 255};
    kol::Color gold{230, 200, 40, 255};
    kol::Color lock{128, 128, 128, 255};
    kol::Color blueprintSample{0, 0, 255, 255};
    kol::Color build{0, 255, 0, 255};
    kol::Color buildUnavailable{0, 90, 0, 255};
    kol::Color upgrade{255, 255, 0, 255};
    kol::Color upgradeUnavailable{120, 70, 20, 255};
    kol::Color allDone{255, 255, 255, 255};
    kol::Color marker{255, 0, 0, 255};
    kol::Color button{90, 140, 60, 255};
};
inline const ChooserColours kChooserColours{};

// A screen "test/Screens/Construction" of 800 x 600 with the chooser's panel
// "DisplaySelection" at the left edge (120 wide, 300 high in the layout) and
// ten buildings (nine normal ones, then a super building). The buttons "Up"
// and "Down" are 40 high at the top and the bottom; five thumbnails of 80 x 80
// at x = 20 are in view, so the gap is 20 and entry i stands at y = 60 + 100 i
// when the strip is at the top. Every picture and sample has a colour of its
// own (ChooserColours); the sample "Marker" is a bar of 80 x 10, the other image
// samples squares of 20 x 20; the effects' particles are transparent, so that
// pictures do not depend on them. "click" plays a long tone.
class ChooserTestBed : public ::testing::Test {
protected:
    static constexpr int32_t kBuildings = 10;
    static constexpr float kThumbLeft = 20.0f;
    static constexpr float kThumbSize = 80.0f;
    static constexpr float kFirstTop = 60.0f;
    static constexpr float kStep = 100.0f;

    static constexpr const ChooserColours& kColours = kChooserColours;

    explicit ChooserTestBed(kol::testing::TestRenderer renderer = kol::testing::TestRenderer::Recording)
        : bed(WriteData, renderer) {
        bed.MakeState(MakeTenBuildingsTuning());
    }
    ~ChooserTestBed() override {
        chooser.Reset();
        screen.Reset();
    }

    // The chooser's panel with these extra properties and with the named
    // samples, settings children and buttons left out.
    static std::string Panel(const std::string& properties = "",
                             const std::vector<std::string>& leftOut = {}) {
        const auto keep = [&](const std::string& name) {
            return std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end();
        };
        std::string images;
        for (const char* name : {"BluePrint", "Build", "BuildUnavailable", "Upgrade", "UpgradeUnavailable",
                                 "AllDone", "Overlay", "Lock", "Marker"}) {
            if (keep(name)) {
                images += std::string("<") + name + "><Source>gfx/" + name + "</Source></" + name + ">";
            }
        }
        std::string samples = "<TImage>" + images + "</TImage>";
        if (keep("TextOverlay")) {
            samples += "<TText><TextOverlay><Source>Box</Source><Text>?</Text></TextOverlay></TText>";
        }
        if (keep("Effect")) {
            samples +=
                "<TParticleEmitter><Effect><Source>fx/chooser.ptc</Source><EmitterName>Sparks</EmitterName>"
                "</Effect></TParticleEmitter>";
        }
        std::string buttons;
        if (keep("Up")) {
            buttons += "<Up><Source>gfx/button</Source><Position>left+10,top+0</Position></Up>";
        }
        if (keep("Down")) {
            buttons += "<Down><Source>gfx/button</Source><Position>left+10,top+560</Position></Down>";
        }
        return "<DisplaySelection><Width>120</Width><Height>300</Height><Position>left+0,top+0</Position>"
               "<Properties><ThumbHeight>80</ThumbHeight><ClipRectangleRight>120</ClipRectangleRight>" +
               properties + "</Properties><TButton>" + buttons + "</TButton>" +
               (keep("Samples") ? "<Samples>" + samples + "</Samples>" : "") +
               (keep("SelectionBuildingSample") ? "<SelectionBuildingSample><Source>gfx/building</"
                                                  "Source><Position>left+20,top+0</Position>"
                                                  "</SelectionBuildingSample>"
                                                : "") +
               "</DisplaySelection>";
    }

    void WriteScreen(const std::string& panel = Panel(), bool withUnlock = true) const {
        const std::string unlock =
            withUnlock ? "<TParticleEmitter><Unlock><Source>fx/chooser.ptc</Source><EmitterName>Sparks"
                         "</EmitterName></Unlock></TParticleEmitter>"
                       : "";
        bed.WriteScreens("<Construction><TPanel>" + panel + "</TPanel>" + unlock + "</Construction>");
    }

    // A new screen; the chooser of the old one goes first, since it holds
    // the old screen's buttons.
    void MakeScreen() {
        chooser.Reset();
        screen = bed.MakeScreen("Construction");
    }

    // The chooser over the buildings' states, joined by ",", and the stones.
    void MakeChooser(const std::string& states = "1,0,0,0,0,0,0,0,0,0", int32_t stones = 0) {
        State().GetBuildings().ApplyStates(states, "", "");
        State().GetAdventure().SetStonesCount(stones);
        WriteScreen();
        MakeScreen();
        chooser = kol::MakeRef<ChooseBuildingPanelController>(*screen, bed.GetStatePtr());
    }

    // Long enough for any slide of the strip to end.
    void Settle() const {
        for (int frame = 0; frame < 100; ++frame) {
            chooser->Update(0.1f);
        }
    }

    bool IsGrayed(const char* button) const {
        kol::RefCounterPtr<kol::TButton> found;
        EXPECT_TRUE(screen->GetObjects().FindObjectRecursive(button, found)) << button;
        return found && found->GetCore().IsGrayed();
    }

    int CountSounds(const char* event) const {
        std::vector<kol::RefCounterPtr<kol::CadiSound>> sounds;
        bed.GetContext().GetSoundEngine().FindSounds(kol::CadiSoundPredicateForEvent(event), sounds);
        return static_cast<int>(sounds.size());
    }

    GameState& State() const { return bed.GetState(); }

    PanelBed bed;
    kol::RefCounterPtr<kol::TScreen> screen;
    kol::RefCounterPtr<ChooseBuildingPanelController> chooser;

private:
    // The test tuning with nine normal buildings and one super building.
    static kol::RefCounterPtr<GameStateTuning> MakeTenBuildingsTuning() {
        kol::RefCounterPtr<GameStateTuning> tuning = MakeTestTuning();
        BuildingsTuning& buildings = tuning->buildings;
        buildings.buildingsCount = kBuildings - 1;
        buildings.superBuildingsCount = 1;
        buildings.buildingCost = {5, 5, 5, 5, 5, 5, 5, 5, 5, 20};
        buildings.upgradingCost = std::vector<int32_t>(kBuildings - 1, 8);
        buildings.benefits = std::vector<BuildingBenefit>(kBuildings - 1, {BuildingBenefit::Gold, 0, "Gold"});
        buildings.defaultStates = "1,0,0,0,0,0,0,0,0,0";
        return tuning;
    }

    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        using kol::testing::MakeFilledPicture;
        using kol::testing::WriteDataPicture;
        kol::testing::WriteSmallWindowWithBoxFont(data);
        WriteDataPicture(data, "gfx/button_s", MakeFilledPicture(60, 40, kColours.button));
        for (int32_t number = 1; number <= kBuildings; ++number) {
            const std::string name = "gfx/building" + std::to_string(number);
            WriteDataPicture(data, name, MakeFilledPicture(80, 80, kColours.building));
            WriteDataPicture(data, name + "_blueprint", MakeFilledPicture(80, 80, kColours.blueprint));
            WriteDataPicture(data, name + "_gold", MakeFilledPicture(80, 80, kColours.gold));
        }
        const std::vector<std::pair<const char*, kol::Color>> samples = {
            {"BluePrint", kColours.blueprintSample},
            {"Build", kColours.build},
            {"BuildUnavailable", kColours.buildUnavailable},
            {"Upgrade", kColours.upgrade},
            {"UpgradeUnavailable", kColours.upgradeUnavailable},
            {"AllDone", kColours.allDone},
            {"Overlay", kColours.allDone},
            {"Lock", kColours.lock}};
        for (const auto& [name, colour] : samples) {
            WriteDataPicture(data, std::string("gfx/") + name, MakeFilledPicture(20, 20, colour));
        }
        WriteDataPicture(data, "gfx/Marker", MakeFilledPicture(80, 10, kColours.marker));
        const host::particles::PtcEmitter sparks =
            kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.2f, {255, 255, 0, 0}), 0.5f);
        host::particles::PtcFolder effects;
        effects.entries.push_back(kol::testing::EmitterEntry("Sparks", sparks));
        data.WriteGameData("fx/chooser.ptc", host::particles::WritePtcFile(effects));
        data.WriteGameData("xml/sfx.xml", "<sfx><click><File>tone.wav</File></click></sfx>");
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 5.0});
        data.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        data.WriteGameData("xml/text_project.xml", "<Texts/>");
        data.WriteGameData("xml/project.xml", "<project/>");
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

}  // namespace Ombrion::testing
