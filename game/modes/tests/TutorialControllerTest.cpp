/*
 * Drives TutorialController through a recording screen, a real match logic on a 4 × 4 board and
 * the test game state, and checks which popups it shows, where and when. Each fixture test builds
 * the board with MakeBoard, which also makes a fresh controller wired to the logic, the board
 * event source, the game state and the screen. Tests then feed board events, time steps and screen
 * flags, and compare the recorded popup lines. The game state holds which tutorials were shown and
 * the saved tile clear count, so loops make a new state and reset the screen before each board.
 * The last test reads TutorialSettings from a written project file.
 */
#include "game/modes/TutorialController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/modes/TutorialScreen.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/state/TutorialIds.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

// Delay between timed checks, passed to every controller in its settings; it equals the default of
// 20 that the settings test expects when the section is missing.
constexpr float kTimeDelay = 20.0f;

// Records each popup the controller shows, with whether the controller took
// itself for showing at that moment.
class RecordingTutorialScreen : public TutorialScreen {
public:
    // The controller reads level, elapsed time, mode and press state through these getters, so
    // tests steer it by setting the public fields below.
    int32_t GetLevelIndex() const override { return levelIndex; }
    float GetLevelElapsedTime() const override { return elapsed; }
    bool IsFreeplay() const override { return freeplay; }
    bool IsPlayerPressing() const override { return pressing; }

    // Each popup becomes one line: the kind (cell, hint or panel), the tutorial id, the point and
    // a trail mark. Tests compare these lines exactly.
    void ShowTutorialAtCell(const std::string& id, const kol::FloatPoint& cellPoint,
                            bool withResourceTrail) override {
        Record("cell " + id + " " + Point(cellPoint) + (withResourceTrail ? " trail" : ""));
    }
    void ShowFirstMoveHint(const std::string& id, const kol::FloatPoint& cellPoint) override {
        Record("hint " + id + " " + Point(cellPoint));
    }
    void ShowTutorialAtResourcePanel(const std::string& id, bool withResourceTrail) override {
        Record("panel " + id + (withResourceTrail ? " trail" : ""));
    }

    // Zero-based: the resource-targets test expects levelIndex 0 to match the resource tutorial
    // level 1 given to the controller.
    int32_t levelIndex = 0;
    // Seconds into the level; the energy test expects the energy popup at 5.5 but not at 5.0.
    float elapsed = 0.0f;
    bool freeplay = false;
    // While true, the controller holds popups back and shows them in order once it turns false, as
    // the press test checks.
    bool pressing = false;
    // Set by MakeController so Record can ask whether the controller counts itself as showing.
    // Tests null it before destroying the controller.
    const TutorialController* controller = nullptr;
    std::vector<std::string> shown;
    // Called while a popup shows, as a player's clicks or the board would.
    std::function<void()> whileShowing;

private:
    // Keeps three characters of each coordinate, so 2.5 prints as "2.5" and 3 prints as "3.0".
    // This fits the one-digit, non-negative points of the 4 × 4 board.
    static std::string Point(const kol::FloatPoint& point) {
        return std::to_string(point.x).substr(0, 3) + "," + std::to_string(point.y).substr(0, 3);
    }
    // Checks that the controller reports IsShowing during the show call, then runs whileShowing as
    // if from inside the popup. This is how the timer test reaches the controller mid-popup.
    void Record(const std::string& text) {
        EXPECT_TRUE(controller == nullptr || controller->IsShowing()) << text;
        shown.push_back(text);
        if (whileShowing) {
            whileShowing();
        }
    }
};

// A board of 4 × 4 real cells (x and y from 1) over the test game state, and
// the controller of the board. Each test paints the board it needs.
class TutorialControllerTest : public ::testing::Test {
protected:
    // A fresh game state for each test, so shown tutorials and saved properties do not carry over
    // between tests.
    void SetUp() override { gameState = testing::MakeTestGameState(); }

    // Builds a level document of 4 × 4 cells with the given tile layers and minigame flag. It
    // clones that level with all playing symbols but the last as the symbol set, passing the last
    // one separately, and then makes a controller for it.
    void MakeBoard(int tileLayers = 0, bool minigame = false) {
        const kol::RefCounterPtr<Field> level =
            Field::FromLevel(*kol::testing::ParseXml(testing::MakeLevelDocument(4, 4, tileLayers, minigame),
                                                     "xml/levels/Level_t"),
                             {});
        const std::vector<SymbolCode> symbols(testing::kPlayingSymbols.begin(),
                                              testing::kPlayingSymbols.end() - 1);
        logic = kol::MakeRef<MatchLogic>(Field::Clone(*level, symbols, testing::kPlayingSymbols.back()), true,
                                         true, testing::kTestTuning);
        // Painting a board with no move keeps the first-move hint from firing unless a test paints
        // a move itself.
        testing::Paint(logic->GetField(), kNoMove);
        MakeController();
    }

    // The old controller is released before the new one is made, so only one controller answers
    // the board's events. The last fixture test shows that a released controller stops reacting.
    void MakeController() {
        controller.Reset();
        controller = kol::MakeRef<TutorialController>(logic, boardEvents, gameState, screen,
                                                      TutorialSettings{kTimeDelay, 1});
        screen.controller = controller.Get();
    }

    // As after the first-move hint of an earlier board.
    void MarkFirstMoveShown() {
        gameState->MarkTutorialShown(kFirstMoveTutorial);
        gameState->MarkTutorialShown(kFirstMoveDoneTutorial);
    }

    // Dereferences without a check, so tests only pass x and y from 1 to 4.
    Cell& CellAt(int32_t x, int32_t y) const { return *logic->GetField().GetCell({x, y}); }

    // Sends OnTileHit to the logic's sinks as a real hit would, without changing the cell. Tests
    // set the tile count left after the hit beforehand.
    void FireTileHit(const CellPosition& position) {
        logic->Fire(&MatchLogicEventSink::OnTileHit, *logic, position);
    }

    // Four symbols in every row and two alternating in every column: no swap makes a line.
    static inline const std::vector<std::string> kNoMove{"ABCD", "CDAB", "ABCD", "CDAB"};

    kol::RefCounterPtr<GameState> gameState;
    kol::RefCounterPtr<MatchLogic> logic;
    // Passed to the controller together with the logic. These tests call the controller's handlers
    // directly instead of firing these events.
    kol::EventSourceT<MatchScreenEventSink> boardEvents;
    RecordingTutorialScreen screen;
    kol::RefCounterPtr<TutorialController> controller;
};

TEST_F(TutorialControllerTest, FirstMoveHintPointsBetweenTheTwoCellsOfTheMoveAndIsShownOnce) {
    MakeBoard();
    // In row 2 "CDBB", swapping the D at (2,2) with the B at (2,3) below it gives C B B B, three
    // Bs in a row. The hint point is the midpoint of the two cell centres (2.5,2.5) and (2.5,3.5),
    // which is 2.5,3.0.
    testing::Paint(logic->GetField(), {"ABAD", "CDBB", "ABCD", "CDAB"});
    CellPosition from;
    CellPosition to;
    ASSERT_TRUE(logic->FindPossibleMove(from, to));
    ASSERT_EQ(from, (CellPosition{2, 2}));
    ASSERT_EQ(to, (CellPosition{2, 3}));

    // Showing the hint marks both first-move flags at once, and the popup is over by the time the
    // call returns.
    controller->OnFieldAppeared();
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"hint howtoplay_match 2.5,3.0"}));
    EXPECT_TRUE(gameState->GetShownTutorials().contains(kFirstMoveTutorial));
    EXPECT_TRUE(gameState->GetShownTutorials().contains(kFirstMoveDoneTutorial));
    EXPECT_FALSE(controller->IsShowing());

    // A new controller on the same state sees both flags and shows no second hint.
    MakeController();
    controller->OnFieldAppeared();
    EXPECT_EQ(screen.shown.size(), 1u);
}

TEST_F(TutorialControllerTest, FirstMoveHintWaitsForABoardWithAMove) {
    MakeBoard();
    CellPosition from;
    CellPosition to;
    // kNoMove has no move, so the hint is skipped and left unmarked, which keeps it for a later
    // board.
    ASSERT_FALSE(logic->FindPossibleMove(from, to));
    controller->OnFieldAppeared();
    EXPECT_TRUE(screen.shown.empty());
    EXPECT_FALSE(gameState->IsTutorialShown(kFirstMoveTutorial));

    testing::Paint(logic->GetField(), {"ABAD", "CDBB", "ABCD", "CDAB"});
    // The controller is rebuilt after painting, because the hint is checked in OnFieldAppeared.
    MakeController();
    controller->OnFieldAppeared();
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"hint howtoplay_match 2.5,3.0"}));
}

TEST_F(TutorialControllerTest, FirstMoveHintNeitherInFreeplayNorInTheMinigame) {
    // The two runs cover freeplay without minigame and minigame without freeplay. The minigame
    // board shows its panel popup instead, and neither run marks the first-move hint.
    for (const bool minigame : {false, true}) {
        SCOPED_TRACE(minigame ? "minigame" : "freeplay");
        // A new state and a cleared screen keep the first run's flags and lines out of the second
        // run.
        gameState = testing::MakeTestGameState();
        screen.shown.clear();
        screen.freeplay = !minigame;
        MakeBoard(0, minigame);
        testing::Paint(logic->GetField(), {"ABAD", "CDBB", "ABCD", "CDAB"});
        controller->OnFieldAppeared();
        EXPECT_FALSE(gameState->IsTutorialShown(kFirstMoveTutorial));
        EXPECT_EQ(screen.shown, minigame ? std::vector<std::string>{"panel howtoplay_minigame"}
                                         : std::vector<std::string>{});
    }
}

// The guards of the cell tutorials, met through a chain hit that leaves one
// chain on a cell that had two ("howtoplay_chain2").
TEST_F(TutorialControllerTest, CellTutorialGuards) {
    // Each case names the guard, the mode, whether the second first-move flag is set, extra state
    // changes, the time played before the hit, and whether the popup is expected.
    const struct {
        const char* name;
        bool freeplay;
        bool minigame;
        bool firstMoveDone;
        std::function<void(GameState&)> prepare;
        float playedBeforeHit;
        bool shown;
    } cases[] = {
        {"a board in play after the first-move hint", false, false, true, nullptr, 1.0f, true},
        {"freeplay", true, false, true, nullptr, 1.0f, false},
        {"minigame", false, true, true, nullptr, 1.0f, false},
        {"\"howtoplay_match2\" not shown yet", false, false, false, nullptr, 1.0f, false},
        {"shown before", false, false, true,
         [](GameState& state) { state.MarkTutorialShown("howtoplay_chain2"); }, 1.0f, false},
        {"tutorials disabled", false, false, true, [](GameState& state) { state.SetTutorialDisabled(true); },
         1.0f, false},
        {"less than a second since the timer was set", false, false, true, nullptr, 0.9f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gameState = testing::MakeTestGameState();
        // Only the first flag is set in every case; firstMoveDone adds the second, which cell
        // popups also need.
        gameState->MarkTutorialShown(kFirstMoveTutorial);
        if (c.firstMoveDone) {
            gameState->MarkTutorialShown(kFirstMoveDoneTutorial);
        }
        if (c.prepare) {
            c.prepare(*gameState);
        }
        // Resetting the screen also clears its controller pointer, and MakeBoard sets it again.
        screen = {};
        screen.freeplay = c.freeplay;
        MakeBoard(0, c.minigame);
        // 0.9 seconds is expected to be too soon after the controller's timer was set, while 1.0
        // is enough.
        controller->Update(c.playedBeforeHit);
        // One chain left after the hit means two before it, so chain2 is expected at the cell
        // centre 2.5,3.5.
        CellAt(2, 3).lock = 1;
        logic->Fire(&MatchLogicEventSink::OnChainHit, *logic, CellPosition{2, 3});
        EXPECT_EQ(screen.shown, c.shown ? std::vector<std::string>{"cell howtoplay_chain2 2.5,3.5"}
                                        : std::vector<std::string>{});
        // The tutorial counts as shown only if it was shown here or marked beforehand.
        EXPECT_EQ(gameState->GetShownTutorials().contains("howtoplay_chain2"),
                  c.shown || std::string(c.name) == "shown before");
    }
}

TEST_F(TutorialControllerTest, NothingShowsWhileTutorialsAreDisabled) {
    gameState->SetTutorialDisabled(true);
    MakeBoard(2);
    // The board holds a move, a Z cell, a chained cell and two-layer tiles, and every entry point
    // is tried below. Each would have something to explain if tutorials were on.
    testing::Paint(logic->GetField(), {"ABAD", "CDBB", "ABZD", "CDAB"});
    CellAt(1, 4).lock = 1;
    screen.levelIndex = 2;
    screen.elapsed = 10.0f;
    controller->OnFieldAppeared();
    // Fifty one-second frames pass the 20-second delay twice over.
    for (int frame = 0; frame < 50; ++frame) {
        controller->Update(1.0f);
    }
    controller->OnJokerShown({Symbol::JokerM4, {1, 1}});
    controller->OnLastTileShown({2, 2});
    controller->OnPlayMinute();
    FireTileHit({3, 3});
    EXPECT_TRUE(screen.shown.empty());
}

TEST_F(TutorialControllerTest, TimedCheckExplainsTheFirstTileCountOnTheBoardAfterTheDelay) {
    MarkFirstMoveShown();
    MakeBoard(2);
    CellAt(3, 2).tile = 3;
    // After 19.5 seconds nothing shows. The last 0.5 completes the delay, and the first count not
    // yet explained, two layers at (1,1), is shown. The timer then returns to the full delay.
    controller->Update(kTimeDelay - 0.5f);
    EXPECT_TRUE(screen.shown.empty());
    controller->Update(0.5f);
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"cell howtoplay_tile2 1.5,1.5"}));
    EXPECT_FLOAT_EQ(controller->GetTimer(), kTimeDelay);

    // The next timed tutorial comes a whole delay later: three layers, then none.
    controller->Update(kTimeDelay - 0.5f);
    // Still one popup, since 19.5 seconds falls short of the restarted delay.
    EXPECT_EQ(screen.shown.size(), 1u);
    controller->Update(0.5f);
    EXPECT_EQ(screen.shown.back(), "cell howtoplay_tile3 3.5,2.5");
    // Two and three layers have both been shown, so another full delay adds nothing.
    controller->Update(kTimeDelay);
    EXPECT_EQ(screen.shown.size(), 2u);
}

TEST_F(TutorialControllerTest, TimedCheckExplainsChainsWhenNoTileIsLeftToExplain) {
    MarkFirstMoveShown();
    MakeBoard();
    CellAt(4, 3).lock = 2;
    CellAt(2, 4).lock = 1;
    // With no tiles, the timed check turns to chains, and two delays give two popups. The chain1
    // cell (2,4) comes first, even though (4,3) comes earlier in row order.
    controller->Update(kTimeDelay);
    controller->Update(kTimeDelay);
    EXPECT_EQ(screen.shown,
              (std::vector<std::string>{"cell howtoplay_chain1 2.5,4.5", "cell howtoplay_chain2 4.5,3.5"}));
}

TEST_F(TutorialControllerTest, TimerStandsWhileAToolIsDraggedOrAPopupShows) {
    MarkFirstMoveShown();
    MakeBoard(1);
    gameState->SetToolDragged(true);
    // While a tool is dragged, 40 seconds leave the timer at its full 20 and show nothing.
    controller->Update(kTimeDelay * 2);
    EXPECT_FLOAT_EQ(controller->GetTimer(), kTimeDelay);
    EXPECT_TRUE(screen.shown.empty());

    gameState->SetToolDragged(false);
    // The hook runs once, inside the first popup. Time passed and a last tile shown there neither
    // move the timer nor add a second popup.
    screen.whileShowing = [this] {
        screen.whileShowing = nullptr;
        controller->Update(kTimeDelay * 2);
        controller->OnLastTileShown({1, 1});
    };
    // With dragging off, a full delay brings the one-layer tile popup with its trail at (1,1).
    controller->Update(kTimeDelay);
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"cell howtoplay_tile1 1.5,1.5 trail"}));
    EXPECT_FLOAT_EQ(controller->GetTimer(), kTimeDelay);
}

// What comes while the player presses or drags, by the board's events or by
// its time, waits for the press to end and then shows in the order it came;
// nothing is shown twice.
TEST_F(TutorialControllerTest, PopupsThatComeWhileThePlayerPressesWaitForThePressToEnd) {
    // The first-move flags are not set here, so the hint joins the held popups.
    MakeBoard(1);
    testing::Paint(logic->GetField(), {"ABAD", "CDBB", "ABCD", "CDAB"});
    // While the player presses, the hint, a joker, the same last tile twice and 40 seconds of time
    // are all held, and the building stone is not yet marked shown.
    screen.pressing = true;
    controller->OnFieldAppeared();
    controller->OnJokerShown({Symbol::JokerM4, {1, 3}});
    controller->OnLastTileShown({3, 4});
    controller->OnLastTileShown({3, 4});
    controller->Update(kTimeDelay * 2);
    EXPECT_TRUE(screen.shown.empty());
    EXPECT_FALSE(gameState->IsTutorialShown(kBuildingStoneTutorial));

    screen.pressing = false;
    // One short update after the press ends shows the held popups in arrival order. The duplicate
    // last tile adds nothing, and no timed popup joins them.
    controller->Update(0.1f);
    EXPECT_EQ(screen.shown,
              (std::vector<std::string>{"hint howtoplay_match 2.5,3.0", "cell howtoplay_joker1 1.5,3.5",
                                        "cell howtoplay_buildingstone 3.5,4.5"}));

    // After the timed tile popup and a pause, a tile hit during a press waits too.
    controller->Update(kTimeDelay);
    EXPECT_EQ(screen.shown.back(), "cell howtoplay_tile1 1.5,1.5 trail");
    // Waits out kMinPause with half a second to spare, so the check below depends on the press
    // alone.
    controller->Update(TutorialController::kMinPause + 0.5f);
    screen.shown.clear();
    screen.pressing = true;
    // Two layers left means three before the hit, so tile3 is held and then shows on the next
    // update once the press is off.
    CellAt(2, 2).tile = 2;
    FireTileHit({2, 2});
    EXPECT_TRUE(screen.shown.empty());
    screen.pressing = false;
    controller->Update(0.0f);
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"cell howtoplay_tile3 2.5,2.5"}));
}

TEST_F(TutorialControllerTest, TimerStartsAgainWhenTutorialsAreSwitchedBackOn) {
    MarkFirstMoveShown();
    gameState->SetTutorialDisabled(true);
    MakeBoard(1);
    // The controller is built while tutorials are off. After they are switched back on, the first
    // full delay only restarts the timer, and the popup comes one delay later.
    gameState->SetTutorialDisabled(false);
    controller->Update(kTimeDelay);
    EXPECT_FLOAT_EQ(controller->GetTimer(), kTimeDelay);
    EXPECT_TRUE(screen.shown.empty());
    controller->Update(kTimeDelay);
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"cell howtoplay_tile1 1.5,1.5 trail"}));
}

TEST_F(TutorialControllerTest, EnergyIsExplainedAtTheFirstBonusSymbolFromTheSecondLevelOnAfterFiveSeconds) {
    // Level index 0 never shows the energy popup. At level index 1, elapsed 5.0 does not show it
    // and 5.5 does.
    const struct {
        int32_t levelIndex;
        float elapsed;
        bool shown;
    } cases[] = {{0, 6.0f, false}, {1, 5.0f, false}, {1, 5.5f, true}, {4, 100.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelIndex) + " at " + std::to_string(c.elapsed) + " s");
        gameState = testing::MakeTestGameState();
        MarkFirstMoveShown();
        screen = {};
        screen.levelIndex = c.levelIndex;
        screen.elapsed = c.elapsed;
        MakeBoard();
        // Z cells sit at (3,2) and (1,3); the popup goes to (3,2), the first in row order, at
        // 3.5,2.5.
        testing::Paint(logic->GetField(), {"ABCD", "CDZB", "ZBCD", "CDAB"});
        controller->Update(1.0f);
        controller->Update(1.0f);
        EXPECT_EQ(screen.shown, c.shown ? std::vector<std::string>{"cell howtoplay_energy 3.5,2.5"}
                                        : std::vector<std::string>{});
    }
}

TEST_F(TutorialControllerTest, JokersAndTheBuildingStoneShowAtOnceInEveryModeAndOnceEach) {
    for (const bool freeplay : {false, true}) {
        for (const bool minigame : {false, true}) {
            SCOPED_TRACE(std::string(freeplay ? "freeplay" : "adventure") + (minigame ? " minigame" : ""));
            // These popups show with no first-move flag set and no time played, in every mode.
            gameState = testing::MakeTestGameState();
            screen = {};
            screen.freeplay = freeplay;
            MakeBoard(0, minigame);
            // JokerM5 gives joker2 and JokerM4 gives joker1. The second M5, the second last tile
            // and the Stone at (1,1) come after their tutorial was shown, so they add nothing.
            // None of these moves the timer off its full delay.
            controller->OnJokerShown({Symbol::JokerM5, {2, 1}});
            controller->OnJokerShown({Symbol::JokerM4, {1, 3}});
            controller->OnJokerShown({Symbol::JokerM5, {4, 4}});
            controller->OnLastTileShown({3, 4});
            controller->OnLastTileShown({1, 1});
            controller->OnJokerShown({Symbol::Stone, {1, 1}});
            EXPECT_EQ(screen.shown, (std::vector<std::string>{"cell howtoplay_joker2 2.5,1.5",
                                                              "cell howtoplay_joker1 1.5,3.5",
                                                              "cell howtoplay_buildingstone 3.5,4.5"}));
            EXPECT_FLOAT_EQ(controller->GetTimer(), kTimeDelay);
        }
    }
}

// The last layer of a tile is explained only from the fourth tile the player
// has ever cleared; the count is kept in the saved properties.
TEST_F(TutorialControllerTest, LastTileLayerWaitsForTheFourthClearedTile) {
    // Counts are saved as strings. Both the empty string and the non-numeric "x3" end as "1", so
    // each is read as zero before the increment.
    const struct {
        const char* countBefore;
        const char* countAfter;
        bool shown;
    } cases[] = {
        {"", "1", false}, {"2", "3", false}, {"3", "4", true}, {"10", "11", true}, {"x3", "1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("count before \"") + c.countBefore + "\"");
        gameState = testing::MakeTestGameState();
        MarkFirstMoveShown();
        gameState->SetProperty(TutorialController::kTileClearCountProperty, c.countBefore);
        screen = {};
        MakeBoard(1);
        controller->Update(1.0f);
        // Setting tile 0 before the hit on this one-layer board makes the hit clear the last layer
        // of (2,2).
        CellAt(2, 2).tile = 0;
        FireTileHit({2, 2});
        // The count rises by one for each clear, and the popup shows once the new count reaches 4.
        EXPECT_EQ(gameState->GetProperty(TutorialController::kTileClearCountProperty), c.countAfter);
        EXPECT_EQ(screen.shown, c.shown ? std::vector<std::string>{"cell howtoplay_tile1 2.5,2.5 trail"}
                                        : std::vector<std::string>{});
    }
}

TEST_F(TutorialControllerTest, TileHitThatLeavesLayersExplainsTheCountBeforeTheHit) {
    MarkFirstMoveShown();
    gameState->SetProperty(TutorialController::kTileClearCountProperty, "0");
    MakeBoard(2);
    controller->Update(1.0f);
    CellAt(3, 1).tile = 2;
    // A hit that leaves two layers explains tile3 and leaves the count at "0", since no tile was
    // cleared.
    FireTileHit({3, 1});
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"cell howtoplay_tile3 3.5,1.5"}));
    EXPECT_EQ(gameState->GetProperty(TutorialController::kTileClearCountProperty), "0");
}

// Tiles are explained for one to three layers and chains for one or two; a
// thicker tile or chain has no text to show.
TEST_F(TutorialControllerTest, OnlyTileAndChainCountsThatHaveATutorialAreOffered) {
    // tileAfterHit and chainsAfterHit are the counts left after the hit; the popup names the count
    // before it, one more.
    const struct {
        const char* name;
        int32_t tileAfterHit;
        int32_t chainsAfterHit;
        bool tileHit;
        const char* shown;
    } cases[] = {
        {"three layers before the hit", 2, 0, true, "cell howtoplay_tile3 2.5,2.5"},
        {"four layers before the hit", 3, 0, true, nullptr},
        {"two chains before the hit", 0, 1, false, "cell howtoplay_chain2 2.5,2.5"},
        {"three chains before the hit", 0, 2, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gameState = testing::MakeTestGameState();
        MarkFirstMoveShown();
        screen = {};
        MakeBoard(1);
        controller->Update(1.0f);
        CellAt(2, 2).tile = c.tileAfterHit;
        CellAt(2, 2).lock = c.chainsAfterHit;
        if (c.tileHit) {
            FireTileHit({2, 2});
        } else {
            logic->Fire(&MatchLogicEventSink::OnChainHit, *logic, CellPosition{2, 2});
        }
        EXPECT_EQ(screen.shown,
                  c.shown != nullptr ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    }
}

// Hits that leave tiles and chains of every thickness up to one beyond the
// explained, and both jokers, show exactly the cell popups among those whose
// texts the data check asks for.
TEST_F(TutorialControllerTest, TheCellPopupsShownAreTheOnesTheDataCheckAsksFor) {
    std::set<std::string> shown;
    // Collects the tutorial id, which is the second word of each line, across every run.
    const auto collect = [&] {
        for (const std::string& line : screen.shown) {
            std::string place;
            std::string id;
            std::istringstream(line) >> place >> id;
            shown.insert(id);
        }
    };
    // afterHit runs from 0 to the larger of the two maxima, so every thickness up to one beyond
    // the explained is hit. A count of 10 lets the last-layer popup through.
    for (int32_t afterHit = 0; afterHit <= std::max(kMaxExplainedTileLayers, kMaxExplainedChains);
         ++afterHit) {
        for (const bool tileHit : {true, false}) {
            gameState = testing::MakeTestGameState();
            MarkFirstMoveShown();
            gameState->SetProperty(TutorialController::kTileClearCountProperty, "10");
            screen = {};
            MakeBoard(1);
            controller->Update(1.0f);
            if (tileHit) {
                CellAt(2, 2).tile = afterHit;
                FireTileHit({2, 2});
            } else {
                CellAt(2, 2).lock = afterHit;
                logic->Fire(&MatchLogicEventSink::OnChainHit, *logic, CellPosition{2, 2});
            }
            collect();
        }
    }
    // The jokers go to the last run's controller on a cleared screen.
    screen = {};
    controller->OnJokerShown({Symbol::JokerM4, {1, 1}});
    controller->OnJokerShown({Symbol::JokerM5, {2, 1}});
    collect();

    // Every shown id must be listed, and the distinct ids must number exactly the explained tile
    // layers plus the chains plus the jokers.
    const std::vector<std::string> listed = ListBoardTutorialIds();
    for (const std::string& id : shown) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end()) << id;
    }
    EXPECT_EQ(shown.size(),
              static_cast<size_t>(kMaxExplainedTileLayers + kMaxExplainedChains + kExplainedJokers));
}

TEST_F(TutorialControllerTest, SelectingAThriceChainedBonusSymbolShowsNothing) {
    MarkFirstMoveShown();
    MakeBoard();
    testing::Paint(logic->GetField(), {"ABCD", "CzAB", "ABCD", "CDAB"});
    // Three chains on the z cell. Selecting it, clearing its selection and a refused swap with
    // (3,2) all show nothing, as no chain3 text exists.
    CellAt(2, 2).lock = 3;
    controller->Update(1.0f);
    controller->OnCellSelected({2, 2});
    controller->OnSelectionCleared({2, 2});
    logic->Fire(&MatchLogicEventSink::OnSwapRefused, *logic, CellPositionPair{{2, 2}, {3, 2}});
    EXPECT_TRUE(screen.shown.empty());
}

TEST_F(TutorialControllerTest, TileHitOutsideTheBoardCountsNothing) {
    MarkFirstMoveShown();
    gameState->SetProperty(TutorialController::kTileClearCountProperty, "5");
    MakeBoard(1);
    controller->Update(1.0f);
    // Column 0, a negative column and row 40 lie outside the 4 × 4 cells, so the count stays "5"
    // and nothing shows.
    for (const CellPosition& position : {CellPosition{0, 2}, CellPosition{-1, 2}, CellPosition{2, 40}}) {
        SCOPED_TRACE(position.ToString());
        FireTileHit(position);
    }
    EXPECT_TRUE(screen.shown.empty());
    EXPECT_EQ(gameState->GetProperty(TutorialController::kTileClearCountProperty), "5");
}

TEST_F(TutorialControllerTest, ResourceTargetsAreExplainedOnTheirLevelOnly) {
    const struct {
        int32_t levelIndex;
        bool freeplay;
        bool minigame;
        bool shown;
    } cases[] = {
        {0, false, false, true}, {1, false, false, false}, {0, true, false, false}, {0, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelIndex) + (c.freeplay ? " freeplay" : "") +
                     (c.minigame ? " minigame" : ""));
        gameState = testing::MakeTestGameState();
        MarkFirstMoveShown();
        screen = {};
        screen.levelIndex = c.levelIndex;
        screen.freeplay = c.freeplay;
        MakeBoard(0, c.minigame);
        // Two play minutes show the panel popup with its trail at most once. It shows only on
        // level index 0 in adventure, not in freeplay or the minigame.
        controller->OnPlayMinute();
        controller->OnPlayMinute();
        EXPECT_EQ(screen.shown, c.shown ? std::vector<std::string>{"panel howtoplay_match3 trail"}
                                        : std::vector<std::string>{});
        EXPECT_EQ(gameState->IsTutorialShown(kResourceTargetsTutorial), c.shown);
    }
}

TEST_F(TutorialControllerTest, ResourceTargetsAreExplainedWhenAtMostThreeTilesAreLeft) {
    MarkFirstMoveShown();
    gameState->SetProperty(TutorialController::kTileClearCountProperty, "0");
    MakeBoard(0);
    // Four one-layer tiles in row 4. A hit at (1,1) leaves four and shows nothing, while clearing
    // (1,4) leaves three and shows the resource panel. The count starts at "0", so the last-layer
    // cell popup stays off.
    for (const int32_t x : {1, 2, 3, 4}) {
        CellAt(x, 4).tile = 1;
    }
    controller->Update(1.0f);
    FireTileHit({1, 1});
    EXPECT_TRUE(screen.shown.empty());
    CellAt(1, 4).tile = 0;
    FireTileHit({1, 4});
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"panel howtoplay_match3 trail"}));
}

TEST_F(TutorialControllerTest, RefusedSwapExplainsTheFirstChainedCellOfTheTwo) {
    const struct {
        // Chain counts on the from and to cells, an id marked beforehand, and the expected line.
        // (2,2) is explained when chained, (3,2) is used when (2,2) has no chains or its tutorial
        // was already shown, and no chains give nothing.
        int32_t fromChains;
        int32_t toChains;
        const char* shownBefore;
        const char* shown;
    } cases[] = {{1, 2, "", "cell howtoplay_chain1 2.5,2.5"},
                 {0, 2, "", "cell howtoplay_chain2 3.5,2.5"},
                 {1, 2, "howtoplay_chain1", "cell howtoplay_chain2 3.5,2.5"},
                 {0, 0, "", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromChains) + " and " + std::to_string(c.toChains) + " chains");
        gameState = testing::MakeTestGameState();
        MarkFirstMoveShown();
        // An empty shownBefore means nothing is marked beforehand.
        if (*c.shownBefore != '\0') {
            gameState->MarkTutorialShown(c.shownBefore);
        }
        screen = {};
        MakeBoard();
        controller->Update(1.0f);
        CellAt(2, 2).lock = c.fromChains;
        CellAt(3, 2).lock = c.toChains;
        logic->Fire(&MatchLogicEventSink::OnSwapRefused, *logic, CellPositionPair{{2, 2}, {3, 2}});
        EXPECT_EQ(screen.shown,
                  c.shown != nullptr ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    }
}

TEST_F(TutorialControllerTest, SelectionsExplainChainedCells) {
    MarkFirstMoveShown();
    MakeBoard();
    // Lowercase letters at (1,1), (2,2) and (3,3) paint chained cells, as the chain1 popup for the
    // z at (2,2) shows. (1,1) holds a plain symbol and is not explained.
    testing::Paint(logic->GetField(), {"aBCD", "CzAB", "ABcD", "CDAB"});
    controller->Update(1.0f);
    controller->OnCellSelected({1, 1});
    EXPECT_TRUE(screen.shown.empty()) << "a chained plain symbol is not explained when selected";
    controller->OnCellSelected({2, 2});
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"cell howtoplay_chain1 2.5,2.5"}));

    screen.shown.clear();
    // (3,3) gets a second chain. Clearing the selection at the unchained (4,4) shows nothing, and
    // clearing it at (3,3) shows chain2.
    CellAt(3, 3).lock = 2;
    controller->Update(1.0f);
    controller->OnSelectionCleared({4, 4});
    controller->OnSelectionCleared({3, 3});
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"cell howtoplay_chain2 3.5,3.5"}));
}

TEST_F(TutorialControllerTest, ControllerLeavesTheBoardsEventsWhenItGoes) {
    MarkFirstMoveShown();
    MakeBoard(1);
    controller->Update(1.0f);
    // The pointer is cleared first because Record reads it and Reset destroys the controller. The
    // tile hit after that must reach no controller.
    screen.controller = nullptr;
    controller.Reset();
    FireTileHit({2, 2});
    EXPECT_TRUE(screen.shown.empty());
}

TEST(TutorialSettings, ReadFromTheGamesTutorialSectionWithDefaults) {
    // Provides the game data that WriteGameData fills for each case.
    const kol::testing::GameContextTestEnvironment environment;
    const struct {
        const char* section;
        float timeDelay;
        int32_t resourceTutorialLevel;
    } cases[] = {
        {"<Tutorial><TimeDelay>12.5</TimeDelay><Match3TutorialLevel>3</Match3TutorialLevel></Tutorial>",
         12.5f, 3},
        {"<Tutorial/>", 20.0f, 1},
        {"", 20.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        environment.GetData().WriteGameData("xml/project.xml",
                                            std::string("<project><Game>") + c.section + "</Game></project>");
        // Clearing the cache makes Read load the project file just written instead of the one from
        // the previous case.
        kol::ResourceLoader::GetInstance()->ClearCache();
        // A full section gives its own values, while an empty or missing Tutorial section falls
        // back to 20 seconds and level 1.
        const TutorialSettings settings = TutorialSettings::Read();
        EXPECT_FLOAT_EQ(settings.timeDelay, c.timeDelay);
        EXPECT_EQ(settings.resourceTutorialLevel, c.resourceTutorialLevel);
    }
}

}  // namespace
}  // namespace Ombrion
