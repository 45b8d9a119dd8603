#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/testing/TestArt.h"
#include "game/state/BuildingsState.h"
#include "game/ui/testing/PanelBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace Ombrion::testing {

// The colours of the map's pictures: every building's built and gold image
// (40 x 40), the frames of the rising animation (40 x 40, the frame number
// in the green channel) and the builder's frames (20 x 20, the frame number
// in the blue channel).
inline const kol::Color kBuiltColor{40, 80, 200, 255};
inline const kol::Color kGoldColor{230, 200, 30, 255};
inline kol::Color RisingColor(int frame) {
    return {20, static_cast<uint8_t>(100 + 10 * frame), 20, 255};
}
inline kol::Color BuilderColor(int frame) {
    return {200, 30, static_cast<uint8_t>(10 * frame), 255};
}

// The map of the test tuning's buildings (three normal ones, then one super
// building) at "test/Screens/Map" on a 800 x 600 window: building N stands at
// (100 N, 100 + 50 N), zoomed to (N, N) on the M2 form factor; it rises in
// risingFrames frames and its builder works for builderFrames, both at 10
// frames a second. Building 1 has its gold-ball and twinkle emitters, building
// 11 a gold-ball emitter, and "BuildingBuilt" sparks for half a second.
class BuildingViewTestBed {
public:
    explicit BuildingViewTestBed(kol::testing::TestRenderer renderer, int risingFrames = 4,
                                 int builderFrames = 6)
        : bed_(
              [&](const kol::testing::LoaderDataFolder& data) {
                  WriteData(data, risingFrames, builderFrames);
              },
              renderer) {
        bed_.WriteScreens(MapLayout("Map", risingFrames, builderFrames));
        screen_ = bed_.MakeScreen("Map");
    }

    static kol::FloatPoint MapPosition(int index) {
        const int number = index + 1;
        return {100.0f * static_cast<float>(number), 100.0f + 50.0f * static_cast<float>(number)};
    }

    void SetBuildingState(int index, int32_t state) const {
        bed_.GetState().GetBuildings().GetBuilding(index).state = state;
    }

    const PanelBed& GetBed() const { return bed_; }
    kol::TScreen& GetScreen() const { return *screen_; }

    // The map's element of the name; extraProperties joins its properties,
    // extraEmitters its particle emitters and extraObjects its other objects.
    static std::string MapLayout(const std::string& name, int risingFrames, int builderFrames,
                                 const std::string& extraProperties = "",
                                 const std::string& extraEmitters = "",
                                 const std::string& extraObjects = "") {
        std::string positions;
        std::string zoomPositions;
        for (int index = 0; index < 4; ++index) {
            const kol::FloatPoint position = MapPosition(index);
            const std::string key = "Building_" + std::to_string(index + 1);
            positions += "<" + key + ">" + std::to_string(static_cast<int>(position.x)) + "," +
                         std::to_string(static_cast<int>(position.y)) + "</" + key + ">";
            zoomPositions += "<" + key + ">" + std::to_string(index + 1) + "</" + key + ">";
        }
        return "<" + name + "><Properties>" + extraProperties + "<BuildingPositions>" + positions +
               "</BuildingPositions><BuildingZoomPositions>" + zoomPositions +
               "</BuildingZoomPositions></Properties>"
               "<BuildingTemplate><Source>gfx/building</Source></BuildingTemplate>"
               "<BuildingGoldTemplate><Source>gfx/building</Source></BuildingGoldTemplate>"
               "<BuildingAniTemplate><FrameRate>10</FrameRate><Frames>" +
               std::to_string(risingFrames) +
               "</Frames><FrameTemplate><Source>gfx/rising</Source></FrameTemplate></BuildingAniTemplate>"
               "<BuilderAniTemplate><FrameRate>10</FrameRate><Frames>" +
               std::to_string(builderFrames) +
               "</Frames><FrameTemplate><Source>gfx/builder</Source></FrameTemplate></BuilderAniTemplate>"
               "<TParticleEmitter>" +
               Emitter("BuildingBuilt") + Emitter("building1_goldballs") + Emitter("building1_twinkle") +
               Emitter("building11_goldballs") + extraEmitters + "</TParticleEmitter>" + extraObjects + "</" +
               name + ">";
    }

    // A disabled emitter of the sparks.
    static std::string Emitter(const std::string& name) {
        return "<" + name +
               "><Enabled>false</Enabled><Source>fx/map.ptc</Source><EmitterName>Sparks</EmitterName></" +
               name + ">";
    }

    // The window, the pictures and the sparks (fx/map.ptc "Sparks", half a
    // second).
    static void WriteData(const kol::testing::LoaderDataFolder& data, int risingFrames, int builderFrames) {
        data.WriteFrameworkSettings(
            "<GameContext><Window><Fullscreen>false</Fullscreen>"
            "<Resolutions><FixedModes>800x600</FixedModes></Resolutions></Window>"
            "<Renderer><MultiThreadSafe>true</MultiThreadSafe></Renderer>"
            "<GameWorld><Width>800</Width><Height>600</Height></GameWorld></GameContext>");
        for (int number = 1; number <= 4; ++number) {
            const std::string building = "gfx/building" + std::to_string(number);
            kol::testing::WriteDataPicture(data, building + "_built",
                                           kol::testing::MakeFilledPicture(40, 40, kBuiltColor));
            kol::testing::WriteDataPicture(data, building + "_gold",
                                           kol::testing::MakeFilledPicture(40, 40, kGoldColor));
            for (int frame = 0; frame < risingFrames; ++frame) {
                kol::testing::WriteDataPicture(
                    data, "gfx/rising" + std::to_string(number) + "/" + std::to_string(frame),
                    kol::testing::MakeFilledPicture(40, 40, RisingColor(frame)));
            }
        }
        for (int frame = 0; frame < builderFrames; ++frame) {
            kol::testing::WriteDataPicture(data, "gfx/builder/" + std::to_string(frame),
                                           kol::testing::MakeFilledPicture(20, 20, BuilderColor(frame)));
        }
        const host::particles::PtcEmitter sparks =
            kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.2f, {255, 255, 255, 255}), 0.5f);
        host::particles::PtcFolder root;
        root.entries.push_back(kol::testing::EmitterEntry("Sparks", sparks));
        data.WriteGameData("fx/map.ptc", host::particles::WritePtcFile(root));
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

private:
    PanelBed bed_;
    kol::RefCounterPtr<kol::TScreen> screen_;
};

}  // namespace Ombrion::testing
