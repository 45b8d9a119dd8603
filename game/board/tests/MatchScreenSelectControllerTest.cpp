/*
 * Drives the selection controller, the first of the screen's controllers, with a fake mouse and
 * touch relay aimed at cell centres. It then checks the swaps the logic reports, the selected and
 * marked cells, the select sound and the screen events. The Step helpers spell out a gesture, and
 * Gesture puts the pointer into the window over the first step's cell with no button down. Perform
 * then turns each step into moves and button events. Every table case makes a new screen before
 * its gesture, and every gesture is expected to end with no press held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "game/board/screen/MatchScreenSelectController.h"
#include "game/board/tests/MatchScreenControllerTestBed.h"

namespace Ombrion {
namespace {

using Strings = std::vector<std::string>;

// Leave is the only act whose cell Perform ignores.
enum class Act { Click, RightClick, Press, Release, MoveTo, Leave };

// What the player does with the mouse, at the centre of a cell.
struct Step {
    Act act;
    // Board coordinates; CentreOf maps them to a window point even off the board, as Click(-3, -3)
    // uses.
    CellPosition cell;
};

Step Click(int32_t x, int32_t y) {
    return {Act::Click, {x, y}};
}
Step RightClick(int32_t x, int32_t y) {
    return {Act::RightClick, {x, y}};
}
Step Press(int32_t x, int32_t y) {
    return {Act::Press, {x, y}};
}
Step Release(int32_t x, int32_t y) {
    return {Act::Release, {x, y}};
}
Step MoveTo(int32_t x, int32_t y) {
    return {Act::MoveTo, {x, y}};
}
// Its cell is unused by Perform, but Gesture still starts the pointer over (0, 0) if a gesture
// begins with Leave.
Step Leave() {
    return {Act::Leave, {0, 0}};
}

// Sound name the tables expect once per selection or swap attempt; a deselecting click and a
// diagonal drag play none.
const std::string kSelect = "symbol_select";
// The board's one move, made from either cell, lines up three D in row 2.
const std::string kDoneDown = "SwapDone (2, 1)>(2, 2) (2, 2)-(4, 2):103";
// The same move started from (2, 2): the part before the first space names the moving cell first,
// and the rest is the line both directions produce.
const std::string kDoneUp = "SwapDone (2, 2)>(2, 1) (2, 2)-(4, 2):103";

class MatchScreenSelectControllerTest : public ::testing::Test {
protected:
    // The pointer comes into the window over the first cell with no button
    // down, so that every case starts alike.
    void Gesture(const std::vector<Step>& steps) const {
        kol::MouseInputEventSource& mouse = bed.GetMouse();
        const kol::WindowPoint start = bed.CentreOf(steps.front().cell);
        // Leaving first ends any press still held from an earlier gesture, as
        // LeavingTheWindowEndsAPress shows, then UpdateButtons with an empty set re-enters at the
        // start point.
        mouse.Leave();
        mouse.UpdateButtons({}, start.x, start.y);
        for (const Step& step : steps) {
            Perform(step);
        }
    }
    // Every act except Leave first moves to the cell centre, so a press or release lands on its
    // own cell even without a preceding MoveTo.
    void Perform(const Step& step) const {
        kol::MouseInputEventSource& mouse = bed.GetMouse();
        const kol::WindowPoint point = bed.CentreOf(step.cell);
        switch (step.act) {
            case Act::Leave:
                mouse.Leave();
                return;
            case Act::MoveTo:
                mouse.Move(point.x, point.y);
                return;
            case Act::Press:
                mouse.Move(point.x, point.y);
                mouse.SendButtonDown(kol::kMouseButtonLeft);
                return;
            case Act::Release:
                mouse.Move(point.x, point.y);
                mouse.SendButtonUp(kol::kMouseButtonLeft);
                return;
            case Act::Click:
            // Down and up are sent at the same point, so both buttons make a click; the "any
            // button clicks" case relies on the right button.
            case Act::RightClick: {
                const int button = step.act == Act::Click ? kol::kMouseButtonLeft : kol::kMouseButtonRight;
                mouse.Move(point.x, point.y);
                mouse.SendButtonDown(button);
                mouse.SendButtonUp(button);
                return;
            }
        }
    }
    MatchScreenSelectController& Controller() const {
        // at() throws on an empty controller list and the reference dynamic_cast throws
        // std::bad_cast if the first controller is of another type.
        return dynamic_cast<MatchScreenSelectController&>(*bed.GetScreen().GetControllers().at(0));
    }
    // Sends one touch list to the given sink member of the window's touch relay, one touch per
    // cell in the given order, with a null source.
    void Touch(void (kol::TouchInputEventSink::*event)(kol::TouchInputEventSource*, const kol::TouchList&),
               const std::vector<CellPosition>& cells, bool claimed = false) const {
        kol::TouchList touches;
        for (const CellPosition& cell : cells) {
            kol::TouchInputEvent touch;
            const kol::WindowPoint point = bed.CentreOf(cell);
            touch.x = point.x;
            touch.y = point.y;
            // Ids count up from 0, so the first cell given is the touch with id 0.
            touch.touchId = static_cast<int32_t>(touches.size());
            if (claimed) {
                // The touch test treats this hit depth as input something above the board took: a
                // claimed begin selects nothing and a claimed move swaps nothing.
                touch.hitDepth = {1, 0, 0};
            }
            touches.push_back(touch);
        }
        (bed.GetWindow().GetTouchRelay().*event)(nullptr, touches);
    }

    testing::MatchScreenControllerTestBed bed;
};

// After a press, the pressed cell moves first: "SwapRejected (1, 2)>(1, 1)" names the second
// click's cell before the selection. A drag swaps only with the first neighbour it reaches, and a
// diagonal drag waits until the pointer is back in the starting row or column.
TEST_F(MatchScreenSelectControllerTest, ClicksAndDragsSelectAndSwapAsThePlayerMeantThem) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Strings swaps;
        CellPosition selected;
        Strings sounds;
        Strings events;
    };
    const Case cases[] = {
        {"a click selects its cell", {Click(1, 1)}, {}, {1, 1}, {kSelect}, {"selected 1, 1"}},
        {"any button clicks", {RightClick(3, 3)}, {}, {3, 3}, {kSelect}, {"selected 3, 3"}},
        {"a second click deselects, silently",
         {Click(1, 1), Click(1, 1)},
         {},
         kNoCellPosition,
         {kSelect},
         {"selected 1, 1"}},
        {"a click elsewhere moves the selection",
         {Click(1, 1), Click(3, 3)},
         {},
         {3, 3},
         {kSelect, kSelect},
         {"selected 1, 1", "selected 3, 3"}},
        {"a click off the board keeps the selection",
         {Click(1, 1), Click(-3, -3)},
         {},
         {1, 1},
         {kSelect},
         {"selected 1, 1"}},
        {"a press on a neighbour swaps at once",
         {Click(2, 1), Press(2, 2), Release(2, 2)},
         {kDoneUp},
         kNoCellPosition,
         {kSelect},
         {"selected 2, 1"}},
        {"a press on a neighbour ends the selection though the swap is rejected",
         {Click(1, 1), Click(1, 2)},
         {"SwapRejected (1, 2)>(1, 1)"},
         kNoCellPosition,
         {kSelect},
         {"selected 1, 1"}},
        {"and though it is refused",
         {Click(3, 4), Click(4, 4)},
         {"SwapRefused (4, 4)>(3, 4)"},
         kNoCellPosition,
         {kSelect},
         {"selected 3, 4"}},
        {"a one-step drag swaps",
         {Press(2, 1), MoveTo(2, 2), Release(2, 2)},
         {kDoneDown},
         kNoCellPosition,
         {kSelect},
         {}},
        {"a drag upwards swaps",
         {Press(2, 2), MoveTo(2, 1), Release(2, 1)},
         {kDoneUp},
         kNoCellPosition,
         {kSelect},
         {}},
        {"a drag two cells across swaps with the neighbour once",
         {Press(1, 1), MoveTo(2, 1), MoveTo(3, 1), MoveTo(4, 1), Release(4, 1)},
         {"SwapRejected (1, 1)>(2, 1)"},
         kNoCellPosition,
         {kSelect},
         {}},
        {"a pointer that jumps two cells across swaps with the neighbour",
         {Press(1, 1), MoveTo(3, 1), Release(3, 1)},
         {"SwapRejected (1, 1)>(2, 1)"},
         kNoCellPosition,
         {kSelect},
         {}},
        {"a diagonal drag does nothing",
         {Press(1, 1), MoveTo(2, 2), Release(2, 2)},
         {},
         kNoCellPosition,
         {},
         {}},
        {"a diagonal drag swaps once the pointer is back in the row",
         {Press(1, 1), MoveTo(2, 2), MoveTo(2, 1), Release(2, 1)},
         {"SwapRejected (1, 1)>(2, 1)"},
         kNoCellPosition,
         {kSelect},
         {}},
        {"or in the column",
         {Press(1, 1), MoveTo(2, 3), MoveTo(1, 3), Release(1, 3)},
         {"SwapRejected (1, 1)>(1, 2)"},
         kNoCellPosition,
         {kSelect},
         {}},
        {"pressing one cell and releasing on another changes nothing",
         {Click(3, 3), Press(1, 1), MoveTo(2, 2), Release(2, 2)},
         {},
         {3, 3},
         {kSelect},
         {"selected 3, 3"}},
    };
    // The remaining checks compare the logic's swap reports, the selection, marks, sounds and
    // screen events of this case's screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bed.MakeScreen();
        Gesture(c.steps);
        EXPECT_EQ(bed.Swaps(), c.swaps);
        EXPECT_EQ(Controller().GetSelectedCell(), c.selected);
        // Only the selected ball carries a selection mark, or none when nothing is selected.
        const Strings marked = c.selected == kNoCellPosition ? Strings{} : Strings{c.selected.ToString()};
        EXPECT_EQ(bed.MarkedBalls(true), marked);
        EXPECT_EQ(bed.sounds.started, c.sounds);
        EXPECT_EQ(bed.screenEvents.events, c.events);
        EXPECT_FALSE(Controller().IsPressed());
    }
}

// A click on a cell that cannot move tells the listeners and leaves the selection where it was.
TEST_F(MatchScreenSelectControllerTest, AClickOnACellThatCannotMoveKeepsTheSelection) {
    struct Case {
        const char* name;
        Strings rows;
        CellPosition clicked;
        void (*prepare)(Cell& cell, MatchLogic& logic);
    };
    // The "empty" case uses its own rows, whose third row has '.' in column 3, so (3, 3) holds no
    // symbol.
    const Case cases[] = {
        {"chained", testing::MatchScreenControllerTestBed::kBoard, {4, 4}, [](Cell&, MatchLogic&) {}},
        {"held",
         testing::MatchScreenControllerTestBed::kBoard,
         {3, 3},
         [](Cell& cell, MatchLogic& logic) { logic.HoldCell(cell.GetPosition()); }},
        {"empty", {"BDBC", "CADD", "DC.D", "DBCa"}, {3, 3}, [](Cell&, MatchLogic&) {}},
        {"appearing",
         testing::MatchScreenControllerTestBed::kBoard,
         {3, 3},
         [](Cell& cell, MatchLogic&) { cell.SetFlag(CellFlag::Appearing); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bed.MakeScreen(c.rows);
        // prepare runs after MakeScreen so it changes the logic the screen shows, and before the
        // clicks so the controller sees the change.
        c.prepare(bed.CellAt(c.clicked), bed.GetLogic());
        Gesture({Click(1, 1), Click(c.clicked.x, c.clicked.y)});
        EXPECT_EQ(Controller().GetSelectedCell(), (CellPosition{1, 1}));
        EXPECT_EQ(bed.MarkedBalls(true), Strings{"1, 1"});
        // The refused click still reports a "cleared" event naming the clicked cell, although the
        // selection stays on (1, 1).
        EXPECT_EQ(bed.screenEvents.events, (Strings{"selected 1, 1", "cleared " + c.clicked.ToString()}));
        EXPECT_EQ(bed.sounds.started, Strings{kSelect});
        EXPECT_TRUE(bed.Swaps().empty());
    }
}

// Once the board takes the selected cell (a fall, a destroy), its ball shows
// no mark any more; a press beside it must not swap a symbol the player
// never chose.
TEST_F(MatchScreenSelectControllerTest, ASelectionIsDroppedOnceItsCellCannotMove) {
    struct Case {
        const char* name;
        void (*take)(MatchLogic& logic, Cell& cell);
    };
    const Case cases[] = {
        {"held", [](MatchLogic& logic, Cell& cell) { logic.HoldCell(cell.GetPosition()); }},
        {"destroyed", [](MatchLogic& logic, Cell& cell) { logic.DestroySymbol(cell); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchScreen& screen = bed.MakeScreen();
        Gesture({Click(3, 3)});
        ASSERT_EQ(Controller().GetSelectedCell(), (CellPosition{3, 3}));
        c.take(bed.GetLogic(), bed.CellAt({3, 3}));
        // One short frame of 0.01 s is enough for the controller to drop the selection of a cell
        // the logic has taken.
        screen.GetClock().delta = 0.01f;
        screen.Update();
        EXPECT_EQ(Controller().GetSelectedCell(), kNoCellPosition);

        Gesture({Press(3, 2)});
        EXPECT_TRUE(bed.Swaps().empty());
        // Releasing ends the press so the next case starts with no button down.
        Perform(Release(3, 2));
    }
}

TEST_F(MatchScreenSelectControllerTest, TheBallUnderThePointerIsMarkedWhileItCouldMove) {
    bed.MakeScreen();
    Gesture({MoveTo(1, 1)});
    EXPECT_EQ(bed.MarkedBalls(false), Strings{"1, 1"});
    Perform(MoveTo(2, 3));
    EXPECT_EQ(bed.MarkedBalls(false), Strings{"2, 3"});
    Perform(MoveTo(4, 4));
    // Moving onto (4, 4) leaves no ball marked.
    EXPECT_TRUE(bed.MarkedBalls(false).empty());
    Perform(MoveTo(2, 3));
    // Leaving the window clears the hover mark too.
    Perform(Leave());
    EXPECT_TRUE(bed.MarkedBalls(false).empty());
    // The selected ball keeps its hover mark besides: the look shows both.
    Gesture({Click(3, 3)});
    EXPECT_EQ(bed.MarkedBalls(false), Strings{"3, 3"});
    // The test expects look index 3 when the selected ball is also under the pointer.
    EXPECT_EQ(bed.BallAt({3, 3}).GetLookIndex(), 3);
}

// An interface object over the board takes the pointer from it: a press
// there selects nothing, and a drag that reaches it is over.
TEST_F(MatchScreenSelectControllerTest, InputThatAnInterfaceObjectClaimedDoesNotReachTheBoard) {
    testing::InterfaceObjectStandIn panel;
    // The panel listens on the mouse relay from before the screen exists, and only its area is set
    // afterwards, to the window rectangle of cell (3, 1).
    const kol::EventSubscription subscription(bed.GetWindow().GetMouseRelay(), &panel);
    bed.MakeScreen();
    panel.area = bed.WindowRectOf({3, 1});

    Gesture({MoveTo(2, 1), MoveTo(3, 1)});
    EXPECT_TRUE(bed.MarkedBalls(false).empty());
    Perform(Click(3, 1));
    EXPECT_EQ(Controller().GetSelectedCell(), kNoCellPosition);

    // The drag reaches the panel at (3, 1), which ends the press, so moving back beside (1, 1) and
    // releasing makes no swap; the press alone played no sound and raised no event.
    Gesture({Press(1, 1), MoveTo(3, 1), MoveTo(2, 1), Release(2, 1)});
    EXPECT_TRUE(bed.Swaps().empty());
    EXPECT_FALSE(Controller().IsPressed());
    EXPECT_TRUE(bed.sounds.started.empty());
    EXPECT_TRUE(bed.screenEvents.events.empty());
}

TEST_F(MatchScreenSelectControllerTest, LeavingTheWindowEndsAPress) {
    bed.MakeScreen();
    Gesture({Press(1, 1)});
    EXPECT_TRUE(Controller().IsPressed());
    Perform(Leave());
    EXPECT_FALSE(Controller().IsPressed());
    // Re-entering over (1, 1) with no buttons down does not turn the earlier press into a click:
    // nothing is selected.
    bed.GetMouse().UpdateButtons({}, bed.CentreOf({1, 1}).x, bed.CentreOf({1, 1}).y);
    EXPECT_EQ(Controller().GetSelectedCell(), kNoCellPosition);
}

// A finger does what the mouse does; only the first touch of an event counts.
TEST_F(MatchScreenSelectControllerTest, TouchesSelectAndSwapLikeTheMouse) {
    using Sink = kol::TouchInputEventSink;
    bed.MakeScreen();
    // Two fingers begin but only the first, on (1, 1), counts; ending it there selects (1, 1).
    Touch(&Sink::OnTouchBegin, {{1, 1}, {3, 3}});
    Touch(&Sink::OnTouchEnd, {{1, 1}});
    EXPECT_EQ(Controller().GetSelectedCell(), (CellPosition{1, 1}));

    Touch(&Sink::OnTouchBegin, {{3, 3}});
    // A cancelled touch ends without effect, so the later end on (3, 3) does not move the
    // selection.
    Touch(&Sink::OnTouchCancel, {{3, 3}});
    Touch(&Sink::OnTouchEnd, {{3, 3}});
    EXPECT_EQ(Controller().GetSelectedCell(), (CellPosition{1, 1}));

    Touch(&Sink::OnTouchBegin, {{3, 3}}, true);
    Touch(&Sink::OnTouchEnd, {{3, 3}});
    EXPECT_EQ(Controller().GetSelectedCell(), (CellPosition{1, 1}));

    // A tap on the selected cell deselects it, as a second click does.
    Touch(&Sink::OnTouchBegin, {{1, 1}});
    Touch(&Sink::OnTouchEnd, {{1, 1}});
    EXPECT_EQ(Controller().GetSelectedCell(), kNoCellPosition);
    Touch(&Sink::OnTouchBegin, {{2, 1}});
    Touch(&Sink::OnTouchMove, {{2, 2}}, true);
    EXPECT_TRUE(bed.Swaps().empty());
    // An unclaimed move onto the neighbour swaps at once, before any end, and leaves nothing
    // selected.
    Touch(&Sink::OnTouchMove, {{2, 2}});
    EXPECT_EQ(bed.Swaps(), Strings{kDoneDown});
    EXPECT_EQ(Controller().GetSelectedCell(), kNoCellPosition);
}

}  // namespace
}  // namespace Ombrion
