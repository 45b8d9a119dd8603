/*
 * Tests the help controller. It shows a hint drawer "HelpTime" after the field has appeared, and
 * every destroyed symbol puts the hint off. No hint comes on a board without a move. The help time
 * is read from the screen's properties, and it is 15 s when the setting is not given. A screen
 * without its hint emitter is refused, and each swap is followed by a move hint. Frames are run by
 * setting the clock's delta and calling Update; hints are counted among the CellDrawerHelp drawers
 * of their layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/cells/CellDrawerHelp.h"
#include "game/board/screen/MatchScreenHelpController.h"
#include "game/board/tests/MatchScreenControllerTestBed.h"

namespace Ombrion {
namespace {

using Strings = std::vector<std::string>;
using Bed = testing::MatchScreenControllerTestBed;

// A power of two, so that four frames make the help time exactly.
constexpr float kFrame = 0.125f;
// 0.5 / 0.125 gives 4 frames, with no rounding.
constexpr int kFramesToHint = static_cast<int>(Bed::kHelpTime / kFrame);
// Upper bound for loops that wait for a hint, so that a hint which never comes fails the test
// instead of hanging it.
constexpr int kFrameLimit = 400;

class MatchScreenHelpControllerTest : public ::testing::Test {
protected:
    void FieldAppears() const {
        MatchScreen& screen = bed.GetScreen();
        // Fires the appear end as if it came from the first drawer of layer 7.
        screen.GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnFieldAnimationDone,
                                           *screen.GetFieldDrawer().GetLayer(7).front(), kFieldAppear);
    }
    void Frame(float seconds = kFrame) const {
        bed.GetScreen().GetClock().delta = seconds;
        bed.GetScreen().Update();
    }
    std::vector<const CellDrawerHelp*> Hints() const {
        std::vector<const CellDrawerHelp*> hints;
        for (const auto& drawer : bed.GetScreen().GetFieldDrawer().GetLayer(CellDrawerHelp::kFieldLayer)) {
            if (const auto* hint = dynamic_cast<const CellDrawerHelp*>(drawer.Get())) {
                hints.push_back(hint);
            }
        }
        return hints;
    }
    size_t CountDestroyed() const {
        return testing::Select(bed.logicEvents.events, "SymbolDestroyed").size();
    }

    Bed bed;
};

TEST_F(MatchScreenHelpControllerTest, TheHintShowsTheBoardsMoveOnceHelpTimeHasPassedSinceTheFieldAppeared) {
    bed.MakeScreen();
    FieldAppears();
    // Frames 1 to 3 show no hint; the fourth, below, must show one.
    for (int frame = 1; frame < kFramesToHint; ++frame) {
        Frame();
        ASSERT_TRUE(Hints().empty()) << frame;
    }
    Frame();
    ASSERT_EQ(Hints().size(), 1u);
    // One more frame runs before the hint's position is read.
    Frame();
    // (2.5, 2.0) is the middle of the edge between (2, 1) and (2, 2), the board's one move.
    const kol::FloatPoint edge = bed.GetScreen().GetFieldDrawContext().CellToScreen({2.5f, 2.0f});
    EXPECT_EQ(Hints().front()->GetEmitter().GetEmitter().GetPlacement().GetAnchoredPosition(), edge);
}

TEST_F(MatchScreenHelpControllerTest, NoHintComesBeforeTheFieldHasAppeared) {
    bed.MakeScreen();
    // The loop runs one frame fewer than fit in the countdown, so several help times pass without
    // the countdown running out; still no hint may show.
    const int frames =
        static_cast<int>(MatchScreenHelpController::kCountdownBeforeFieldAppeared / Bed::kHelpTime);
    for (int frame = 1; frame < frames; ++frame) {
        Frame(Bed::kHelpTime);
    }
    EXPECT_TRUE(Hints().empty());
    FieldAppears();
    Frame(Bed::kHelpTime / 2);
    EXPECT_TRUE(Hints().empty());
    Frame(Bed::kHelpTime / 2);
    EXPECT_EQ(Hints().size(), 1u);
}

// The player's match and the cascade after it destroy symbols; the hint
// comes help time after the last of them, and only then.
TEST_F(MatchScreenHelpControllerTest, EveryDestroyedSymbolPutsTheHintOff) {
    bed.MakeScreen();
    FieldAppears();
    Frame();
    // Swapping (2, 1) with (2, 2) lines up the three D.
    ASSERT_TRUE(bed.GetLogic().TrySwap({2, 1}, {2, 2}));
    int lastDestroyFrame = 0;
    int hintFrame = 0;
    // Each frame notes whether the count of SymbolDestroyed events grew, and the first frame that
    // shows a hint.
    for (int frame = 1; frame <= kFrameLimit && hintFrame == 0; ++frame) {
        const size_t destroyed = CountDestroyed();
        Frame();
        if (CountDestroyed() > destroyed) {
            lastDestroyFrame = frame;
        }
        if (!Hints().empty()) {
            hintFrame = frame;
        }
    }
    ASSERT_GT(lastDestroyFrame, 0) << "the swap made no match";
    ASSERT_GT(hintFrame, 0) << "no hint within the frame limit";
    // The countdown starts again in the frame of the destroy.
    EXPECT_EQ(hintFrame, lastDestroyFrame + kFramesToHint - 1);
}

TEST_F(MatchScreenHelpControllerTest, AHintStaysAloneUntilASymbolIsDestroyed) {
    bed.MakeScreen();
    FieldAppears();
    for (int frame = 0; frame < 10 * kFramesToHint; ++frame) {
        Frame();
    }
    ASSERT_EQ(Hints().size(), 1u);

    // Destroying any symbol must take the standing hint away within one frame.
    bed.GetLogic().DestroySymbol(bed.CellAt({1, 4}));
    Frame();
    EXPECT_TRUE(Hints().empty());
}

TEST_F(MatchScreenHelpControllerTest, ABoardWithoutAMoveShowsNoHint) {
    bed.MakeScreen({"ABCD", "CDAB", "ABCD", "CDAB"});
    // The rules would break the dead board at once.
    const MatchLogic::SettleGuard unsettled(bed.GetLogic());
    FieldAppears();
    for (int frame = 0; frame < 3 * kFramesToHint; ++frame) {
        Frame();
    }
    EXPECT_TRUE(Hints().empty());
}

TEST_F(MatchScreenHelpControllerTest, HelpTimeComesFromTheScreensProperties) {
    bed.MakeScreen();
    const auto& help =
        dynamic_cast<const MatchScreenHelpController&>(*bed.GetScreen().GetControllers().at(1));
    EXPECT_EQ(help.GetHelpTime(), Bed::kHelpTime);
}

TEST(MatchScreenHelpControllerDefaultTest, HelpTimeIsFifteenSecondsWithoutTheSetting) {
    testing::MatchScreenTestBed bed;
    const kol::RefCounterPtr<MatchScreen> screen = bed.MakeScreen(testing::MakeMatchLogic(4, 4));
    const auto& help = dynamic_cast<const MatchScreenHelpController&>(*screen->GetControllers().at(1));
    // This bed gives no "HelpTime", so the default applies.
    EXPECT_EQ(help.GetHelpTime(), 15.0f);
}

// The hint's emitter is needed only once the player has waited, in the middle
// of play: a screen without it is refused when it is built.
TEST(MatchScreenHelpControllerDefaultTest, AScreenWithoutTheHintEmitterIsRefusedWhenItIsBuilt) {
    // If MakeScreen does not throw, ADD_FAILURE runs. If it throws, the message must name the
    // missing object.
    testing::MatchScreenTestBed bed("", "", testing::MatchScreenTestBed::Hint::Without);
    try {
        bed.MakeScreen(testing::MakeMatchLogic(4, 4));
        ADD_FAILURE() << "the screen was built without its hint emitter";
    } catch (const kol::Exception& error) {
        EXPECT_NE(error.GetMessage().find("ObjectName = Help"), std::string::npos) << error.GetMessage();
    }
}

// After a swap the listeners learn the move just made; after a swap that
// failed, the move that would have worked.
TEST_F(MatchScreenHelpControllerTest, EverySwapIsFollowedByAMoveHint) {
    struct Case {
        const char* name;
        Strings rows;
        CellPositionPair swap;
        Strings hints;
    };
    // TrySwap is expected to return true in every case, so only the move hint tells them apart. A
    // swap that is done gives the swap itself; a rejected or refused swap gives the board's move;
    // a board without a move gives no hint.
    const Case cases[] = {
        {"done", Bed::kBoard, {{2, 2}, {2, 1}}, {"2, 2 > 2, 1"}},
        {"rejected", Bed::kBoard, {{1, 1}, {1, 2}}, {"2, 1 > 2, 2"}},
        {"refused", Bed::kBoard, {{3, 4}, {4, 4}}, {"2, 1 > 2, 2"}},
        {"rejected on a board without a move", {"ABCD", "CDAB", "ABCD", "CDAB"}, {{1, 1}, {1, 2}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MakeScreen resets screenEvents, so each case sees only its own hints.
        bed.MakeScreen(c.rows);
        ASSERT_TRUE(bed.GetLogic().TrySwap(c.swap.from, c.swap.to));
        EXPECT_EQ(bed.screenEvents.moveHints, c.hints);
    }
}

}  // namespace
}  // namespace Ombrion
