#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/testing/BoardFixture.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace Ombrion::testing {

// Writes the particle file at the path (as "fx/board.ptc") with one effect
// under each of the names: yellow sparks, 40 a second for half a second,
// each living 0.2 s.
inline void WriteSparkEffects(const kol::testing::DataFolder& data, const std::string& path,
                              const std::vector<std::string>& names) {
    const host::particles::PtcEmitter sparks =
        kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.2f, {255, 255, 0, 255}), 0.5f);
    host::particles::PtcFolder root;
    for (const std::string& name : names) {
        root.entries.push_back(kol::testing::EmitterEntry(name, sparks));
    }
    data.WriteGameData(path, host::particles::WritePtcFile(root));
}

// An atlas image of the test atlases: every image has a width of its own, so
// that a sprite tells which image it shows.
struct TestImage {
    std::string name;
    int width = 0;
};

// A playing board of width x height real cells (the grid adds the border
// frame around them), its top row generators.
inline kol::RefCounterPtr<Field> MakePlayingField(int width, int height, bool minigame = false) {
    std::string level = "<Level><Field field_width='" + std::to_string(width) + "' field_height='" +
                        std::to_string(height) + "'>";
    for (int y = 1; y <= height; ++y) {
        for (int x = 1; x <= width; ++x) {
            level += "<Cell x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'" +
                     (y == 1 ? " type='GENERATOR'" : "") + "/>";
        }
    }
    level += std::string("</Field>") + (minigame ? "<State minigame='1'/>" : "") + "</Level>";
    const kol::RefCounterPtr<Field> board = Field::FromLevel(*kol::testing::ParseXml(level), {});
    const std::vector<SymbolCode> modeSymbols(kPlayingSymbols.begin(), kPlayingSymbols.end() - 1);
    return Field::Clone(*board, modeSymbols, kPlayingSymbols.back());
}

inline kol::RefCounterPtr<MatchLogic> MakeMatchLogic(int width, int height, bool minigame = false) {
    return kol::MakeRef<MatchLogic>(MakePlayingField(width, height, minigame), true, true, kTestTuning);
}

// The screen "project/Screens/Match" on a context without a display: its
// symbol and border atlases and the board's animation entry are written by
// the test into the data folder.
class BoardTestBed {
public:
    static constexpr const char* kSymbolAtlas = "gfx/board/symbols";
    static constexpr const char* kBorderAtlas = "gfx/board/borders";

    BoardTestBed() {
        bed_.GetEnvironment().GetData().WriteGameData("xml/animations.xml",
                                                      std::string("<Animations><Match><ScreenName>") +
                                                          FieldDrawContext::kAnimationsName +
                                                          "</ScreenName></Match></Animations>");
        WriteAtlas(kSymbolAtlas, {{"symbol_1", 4}});
        WriteAtlas(kBorderAtlas, {{"border1", 4}});
    }

    // Writes the atlas and its page; the images lie side by side on one row.
    void WriteAtlas(const std::string& path, const std::vector<TestImage>& images) const {
        std::vector<kol::testing::AtlasEntry> entries;
        int left = 0;
        for (const TestImage& image : images) {
            const kol::IntRect rect{left, 0, left + image.width, 8};
            entries.push_back({image.name, rect, rect});
            left += image.width;
        }
        const kol::testing::DataFolder& data = bed_.GetEnvironment().GetData();
        kol::testing::WriteAtlasDescription(data, path, entries);
        kol::testing::WriteDataPicture(data, path,
                                       kol::testing::MakeFilledPicture(left, 8, {40, 80, 120, 255}));
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    // The description "project/Screens/Match" of a screen 1000 x 700 with the
    // given "Properties" and "Border" contents and further screen keys, beside
    // further project settings ("<Game>...</Game>").
    void WriteMatchScreen(const std::string& properties,
                          const std::string& border = "<Ids>1</Ids><Source>gfx/board/borders</Source>",
                          const std::string& screenKeys = "", const std::string& projectKeys = "") const {
        bed_.WriteProjectSettings(std::string("<Screens><Match><Width>1000</Width><Height>700</Height>") +
                                  screenKeys + "<Symbol><Source>" + kSymbolAtlas +
                                  "</Source></Symbol><Border>" + border + "</Border><Properties>" +
                                  properties + "</Properties></Match></Screens>" + projectKeys);
    }
    // Without "Border".
    void WriteMatchScreenWithoutBorder() const {
        bed_.WriteProjectSettings(std::string("<Screens><Match><Symbol><Source>") + kSymbolAtlas +
                                  "</Source></Symbol></Match></Screens>");
    }

    kol::RefCounterPtr<MatchResourceScreen> MakeScreen() const {
        return kol::MakeRef<MatchResourceScreen>(bed_.GetContextPtr(), "project/Screens/Match",
                                                 kol::ProgressInfo());
    }

    const kol::testing::TObjectTestBed& GetBed() const { return bed_; }

private:
    kol::testing::TObjectTestBed bed_;
};

// A screen, its field drawer and the context over a match logic: what the
// match screen puts together, for the drawers' tests.
struct BoardParts {
    BoardParts(const BoardTestBed& bed, const kol::RefCounterPtr<MatchLogic>& matchLogic)
        : logic(matchLogic),
          screen(bed.MakeScreen()),
          drawer(kol::MakeRef<FieldDrawer>()),
          context(kol::MakeRef<FieldDrawContext>(*screen, *drawer, logic)) {}

    kol::RefCounterPtr<MatchLogic> logic;
    kol::RefCounterPtr<MatchResourceScreen> screen;
    kol::RefCounterPtr<FieldDrawer> drawer;
    kol::RefCounterPtr<FieldDrawContext> context;
};

}  // namespace Ombrion::testing
