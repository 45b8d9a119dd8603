/*
 * Checks what a match screen does when its level ends. Ending the level holds the cells and makes
 * the styler add a closing field animation and frame of the solved or lost kind. Afterwards no
 * emptied cell is refilled, and the level-solved emitter appears only when asked for and goes once
 * it stops. Each test gives a 4 x 4 logic to the bed's MakeScreen, calls StartLevelSolved or
 * StartLevelLost, then reads the field, the effect layer and the styler's record.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/board/tests/MatchScreenTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;

// Index of the field drawer layer that receives the styler's animation and frame drawers.
constexpr int kEffectLayer = 7;

// Starts disabled; the emitter test expects StartLevelSolved(true) to enable and play it, and its
// Source file is written by MatchScreenLevelSolvedEmitterTest.
const std::string kLevelSolvedEmitter =
    "<TParticleEmitter><LevelSolved><Enabled>false</Enabled><Source>fx/board.ptc</Source>"
    "<EmitterName>Stars</EmitterName></LevelSolved></TParticleEmitter>";

class MatchScreenLevelEndTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the bed has written the screen data before the
    // logic is made; objects go beside the board's templates in the screen description.
    explicit MatchScreenLevelEndTest(const std::string& objects = "")
        : bed(objects), logic(testing::MakeMatchLogic(4, 4)) {}

    Cell& CellAt(const CellPosition& position) const { return *logic->GetField().GetCellAt(position); }
    // Only the playing cells 1 to 4 are checked, not the border column and row; the first cell
    // that is not held ends the scan with false.
    bool AllCellsHeld() const {
        for (int32_t y = 1; y <= 4; ++y) {
            for (int32_t x = 1; x <= 4; ++x) {
                if (!CellAt({x, y}).IsHeld()) {
                    return false;
                }
            }
        }
        return true;
    }

    testing::MatchScreenTestBed bed;
    RefCounterPtr<MatchLogic> logic;
};

class MatchScreenLevelSolvedEmitterTest : public MatchScreenLevelEndTest {
protected:
    MatchScreenLevelSolvedEmitterTest() : MatchScreenLevelEndTest(kLevelSolvedEmitter) {
        // Writes the effect file with its "Stars" emitter so that the LevelSolved object's Source
        // resolves when the screen loads.
        testing::WriteSparkEffects(bed.GetBed().GetEnvironment().GetData(), "fx/board.ptc", {"Stars"});
    }
};

// Each case makes a new logic and empties the styler record, so made holds only this screen's
// drawers: two from building the board, then two from the level end.
TEST_F(MatchScreenLevelEndTest, AnEndedLevelHoldsEveryCellAndTheStylerTakesTheBoardDown) {
    const struct {
        bool solved;
        int32_t kind;
    } cases[] = {{true, kFieldSolvedDisappear}, {false, kFieldLostDisappear}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solved);
        logic = testing::MakeMatchLogic(4, 4);
        bed.styler.made.clear();
        const auto screen = bed.MakeScreen(logic);

        if (c.solved) {
            screen->StartLevelSolved(true);
        } else {
            screen->StartLevelLost();
        }

        EXPECT_TRUE(AllCellsHeld());
        // The base fixture's description has no LevelSolved object, so even StartLevelSolved(true)
        // leaves the emitter null.
        EXPECT_EQ(screen->GetLevelSolvedEmitter(), nullptr);
        ASSERT_EQ(bed.styler.made.size(), 4u);
        const FieldDrawer::Layer& effects = screen->GetFieldDrawer().GetLayer(kEffectLayer);
        // The drawers made at construction never end on their own, so the layer can hold more than
        // two entries; only its last two are compared.
        ASSERT_GE(effects.size(), 2u);
        EXPECT_EQ(effects[effects.size() - 2].Get(), bed.styler.made[2].Get());
        EXPECT_EQ(effects.back().Get(), bed.styler.made[3].Get());
        // Index 2 is the field animation (frame false) and index 3 the frame drawer, both of the
        // kind that matches how the level ended.
        EXPECT_FALSE(bed.styler.made[2]->frame);
        EXPECT_TRUE(bed.styler.made[3]->frame);
        EXPECT_EQ(bed.styler.made[2]->kind, c.kind);
        EXPECT_EQ(bed.styler.made[3]->kind, c.kind);
    }
}

// With one cell emptied after the level ends, 20 frames of 0.1 s (2 seconds) leave it empty;
// without the level end, one Update refills emptied cells, as MatchScreenTest shows.
TEST_F(MatchScreenLevelEndTest, AfterTheLevelEndsNoCellIsSettledAgain) {
    const auto screen = bed.MakeScreen(logic);
    CellAt({2, 4}).symbol = Symbol::Empty;
    screen->StartLevelSolved(false);
    screen->GetClock().delta = 0.1f;
    for (int frame = 0; frame < 20; ++frame) {
        screen->Update();
    }
    EXPECT_EQ(CellAt({2, 4}).symbol, Symbol::Empty);
    EXPECT_TRUE(AllCellsHeld());
}

// The loop is capped at 100 frames of 0.1 s and stops as soon as the emitter is gone, so the last
// check proves it was dropped within 10 seconds.
TEST_F(MatchScreenLevelSolvedEmitterTest, TheSolvedEmitterPlaysWhenAskedForAndIsDroppedOnceItStops) {
    const auto screen = bed.MakeScreen(logic);
    screen->StartLevelSolved(false);
    EXPECT_EQ(screen->GetLevelSolvedEmitter(), nullptr);

    screen->StartLevelSolved(true);
    kol::TParticleEmitter* emitter = screen->GetLevelSolvedEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->IsEnabled());
    EXPECT_TRUE(emitter->GetEmitter().IsPlaying());

    screen->GetClock().delta = 0.1f;
    for (int frame = 0; frame < 100 && screen->GetLevelSolvedEmitter() != nullptr; ++frame) {
        screen->Update();
    }
    EXPECT_EQ(screen->GetLevelSolvedEmitter(), nullptr);
}

}  // namespace
}  // namespace Ombrion
