// Draws a level's board on the shipped match screen through the Direct3D 8
// back end over the software device and compares the pictures byte for byte
// with the references in tests/data: the board at rest, half way through a
// swap, and after the swap's match half way through the first cell of the
// fall. The three pictures are moments of one run in one test: the particle
// library numbers its emitters once per process and the jokers' sparks follow
// their numbers, so a picture must not depend on which tests ran before it.
// After a change to the board's drawing, layout, art or times on purpose,
// rewrite them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/board/ombrion_board_picture_tests
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "game/board/CellDrawerMoveBall.h"
#include "game/board/CellDrawerSwapBalls.h"
#include "game/board/CellDrawerSymbol.h"
#include "game/board/MatchScreen.h"
#include "game/board/PlainBoardStyler.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

constexpr float kFrame = 0.02f;

// The symbols of the level's real cells, one text a row from y = 1 (the
// letters of testing::Paint, lower case on the level's chains); the level
// file gives the tiles and chains. No line lies on it, and swapping (4, 2)
// with (4, 3) makes the line of 100 from (2, 3) to (4, 3), which earns joker
// 401 in (4, 3).
const std::vector<std::string> kSymbols{
    "#BCDAB#",  // y = 1
    "CDBACDA",  // 2
    "bAADBCK",  // 3
    "ABC#DBa",  // 4
    "CDBCADB",  // 5
    "#######",  // 6: the border under the board
};
// The board half way through the fall: the balls above the line's two
// cleared cells belong to the cells below them, the generators of those
// columns have dropped two bonus crystals, fading in, and the joker stands in
// the swapped cell.
const std::vector<std::string> kAfterTheMatch{
    "#ZZDAB#",  // y = 1
    "CBCDCDA",  // 2
    "bDBJBCK",  // 3
    "ABC#DBa",  // 4
    "CDBCADB",  // 5
    "#######",  // 6
};
const CellPosition kSwapFrom{4, 2};
const CellPosition kSwapTo{4, 3};

void PutSymbols(Field& field, const std::vector<std::string>& rows) {
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            Cell* cell = field.GetCellAt({static_cast<int32_t>(column) + 1, static_cast<int32_t>(row) + 1});
            if (cell != nullptr && cell->IsReal()) {
                cell->symbol = testing::SymbolOf(rows[row][column]);
            }
        }
    }
}

bool HasDrawerOf(const FieldDrawer& field, int layer, const std::function<bool(const CellDrawer&)>& test) {
    for (const kol::RefCounterPtr<CellDrawer>& drawer : field.GetLayer(layer)) {
        if (test(*drawer)) {
            return true;
        }
    }
    return false;
}

// Frames of kFrame that make up the seconds; fails unless they do exactly.
int FramesOf(float seconds) {
    const float frames = seconds / kFrame;
    EXPECT_NEAR(frames, std::round(frames), 1e-4f) << seconds << " s is no whole number of frames";
    return static_cast<int>(std::round(frames));
}

class BoardPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        kol::SeedRandom(1);
        logic_ =
            kol::MakeRef<MatchLogic>(testing::LoadPlayingField("picture_level.xml"), true, true, random_);
        PutSymbols(logic_->GetField(), kSymbols);
        screen_ = kol::MakeRef<MatchScreen>(logic_, bed_.GetContextPtr(), kol::ProgressInfo(), styler_);
    }
    void TearDown() override { screen_.Reset(); }

    void RunFrame() {
        screen_->GetClock().delta = kFrame;
        screen_->Update();
    }
    void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            RunFrame();
        }
    }
    float GetTime(const char* name) const { return screen_->GetPropertiesNode()->GetFloat(name, 1.0f); }

    void ExpectPicture(const std::string& name) {
        kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/" + name, bed_.Draw([&] {
            screen_->Render();
            screen_->DrawUpper();
        }));
    }

    testing::ShippedPanelBed bed_{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
    kol::RandomGenerator random_{7};
    PlainBoardStyler styler_;
    kol::RefCounterPtr<MatchLogic> logic_;
    kol::RefCounterPtr<MatchScreen> screen_;
};

// A second at rest lets the jokers' sparks fill; the swap starts between two
// frames, as the selection's click would start it.
TEST_F(BoardPictureTest, TheBoardAtRestHalfWayThroughASwapAndHalfWayThroughTheFallAfterItsMatch) {
    RunFrames(50);
    ASSERT_EQ(testing::Picture(logic_->GetField()), kSymbols);
    ExpectPicture("board_at_rest.png");

    ASSERT_TRUE(logic_->TrySwap(kSwapFrom, kSwapTo));
    RunFrames(FramesOf(GetTime("BallSwapTime") * 0.5f));
    ASSERT_TRUE(
        HasDrawerOf(screen_->GetFieldDrawer(), CellDrawerSymbol::kFieldLayer, [](const CellDrawer& drawer) {
            return dynamic_cast<const CellDrawerSwapBalls*>(&drawer) != nullptr;
        }));
    ExpectPicture("board_swap_half_way.png");

    const auto isMove = [](const CellDrawer& drawer) {
        return dynamic_cast<const CellDrawerMoveBall*>(&drawer) != nullptr;
    };
    constexpr int kFrameLimit = 200;
    int frames = 0;
    while (!HasDrawerOf(screen_->GetFieldDrawer(), CellDrawerSymbol::kFieldLayer, isMove)) {
        ASSERT_LT(frames++, kFrameLimit) << "No ball falls after the match.";
        RunFrame();
    }
    // The frame that started the fall moved its balls by one frame already.
    RunFrames(FramesOf(GetTime("BallMoveTime") * 0.5f) - 1);
    ASSERT_EQ(testing::Picture(logic_->GetField()), kAfterTheMatch);
    ExpectPicture("board_fall_half_way.png");
}

}  // namespace
}  // namespace Ombrion
