#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "game/construction/ConstructionScreen.h"
#include "game/construction/ConstructionScreenEventSink.h"
#include "game/construction/tests/BuildingViewTestBed.h"
#include "game/ui/testing/PanelBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"
#include "host/sound/testing/SoundFiles.h"

namespace Ombrion::testing {

// Counts what the map tells its listener.
class RecordedMapEvents : public ConstructionScreenEventSink {
public:
    void OnBuildingAnimationFinished(ConstructionScreen& /*screen*/) override { ++finished; }
    void OnBuildingPicked(ConstructionScreen& /*screen*/, int32_t index) override { picked.push_back(index); }

    int finished = 0;
    std::vector<int32_t> picked;
};

// The map screen "test/Screens/Construction" of the building view's test
// bed (buildings 0 to 2 normal, 3 the super building, building N at
// (100 N, 100 + 50 N)) on a 800 x 600 world of its own projection (or the
// context's), with a "BuildingMouseover" effect of kHoverSeconds and a
// "FireworkPanel" of the given panel element, and a five-second tone for the
// sounds "constr_building", "building_complete" and "zoomout". Frame animations have 6 frames
// at 10 a second. The properties given join the layout's.
class ConstructionScreenTestBed {
public:
    static constexpr float kWorldWidth = 800.0f;
    static constexpr float kWorldHeight = 600.0f;

    explicit ConstructionScreenTestBed(kol::testing::TestRenderer renderer,
                                       const std::string& properties = "",
                                       const std::string& fireworkPanel = FireworkPanel(2),
                                       bool ownProjection = true)
        : bed_([](const kol::testing::LoaderDataFolder& data) { WriteData(data); }, renderer) {
        const std::string projection =
            ownProjection ? "<WorldProjection><Width>800</Width><Height>600</Height></WorldProjection>" : "";
        bed_.WriteScreens(BuildingViewTestBed::MapLayout("Construction", 6, 6, properties, HoverEmitter(),
                                                         projection + fireworkPanel));
    }

    static constexpr float kHoverSeconds = 3.5f;

    // A disabled "FireworkPanel" with emitters of the sparks.
    static std::string FireworkPanel(int emitters) {
        std::string children;
        for (int emitter = 0; emitter < emitters; ++emitter) {
            children += "<Spark" + std::to_string(emitter) +
                        "><Source>fx/map.ptc</Source><EmitterName>Sparks</EmitterName></Spark" +
                        std::to_string(emitter) + ">";
        }
        return "<TPanel><FireworkPanel><Enabled>false</Enabled><TParticleEmitter>" + children +
               "</TParticleEmitter></FireworkPanel></TPanel>";
    }

    // A new map, active, over the bed's game state.
    kol::RefCounterPtr<ConstructionScreen> MakeScreen() const {
        auto screen = kol::MakeRef<ConstructionScreen>(bed_.GetContextPtr(), bed_.GetStatePtr(),
                                                       "test/Screens/Construction", kol::ProgressInfo());
        screen->SetActive(true);
        return screen;
    }

    static void Advance(ConstructionScreen& screen, float seconds) {
        screen.GetClock().delta = seconds;
        screen.Update();
    }

    // The sounds of the event playing now.
    int CountSounds(const char* event) const {
        std::vector<kol::RefCounterPtr<kol::CadiSound>> sounds;
        bed_.GetContext().GetSoundEngine().FindSounds(kol::CadiSoundPredicateForEvent(event), sounds);
        return static_cast<int>(sounds.size());
    }

    void SetBuildingState(int32_t index, int32_t state) const {
        bed_.GetState().GetBuildings().GetBuilding(index).state = state;
    }

    const PanelBed& GetBed() const { return bed_; }

private:
    // The building view's data, and the mouse-over effect "Hover" of
    // fx/hover.ptc, which plays longer than a whole glow.
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        BuildingViewTestBed::WriteData(data, 6, 6);
        const host::particles::PtcEmitter hover = kol::testing::SampleEmitter(
            kol::testing::SampleType(20.0f, 0.1f, {255, 255, 255, 255}), kHoverSeconds);
        host::particles::PtcFolder root;
        root.entries.push_back(kol::testing::EmitterEntry("Hover", hover));
        data.WriteGameData("fx/hover.ptc", host::particles::WritePtcFile(root));
        std::string sounds;
        for (const char* event : {"constr_building", "building_complete", "zoomout"}) {
            sounds += std::string("<") + event + "><File>tone.wav</File></" + event + ">";
        }
        data.WriteGameData("xml/sfx.xml", "<sfx>" + sounds + "</sfx>");
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 5.0});
        data.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    static std::string HoverEmitter() {
        return "<BuildingMouseover><Enabled>false</Enabled><Source>fx/hover.ptc</Source>"
               "<EmitterName>Hover</EmitterName></BuildingMouseover>";
    }

    PanelBed bed_;
};

}  // namespace Ombrion::testing
