// What the adventure screen makes of its board's events, over the shipped
// layouts: collected matches with their combos and trails, the building
// stone, the remaining tiles, the bonus symbol and the minigame countdown.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/base/WeakRefPtr.h"
#include "game/board/cells/CellDrawerLastTile.h"
#include "game/board/cells/CellDrawerRemainingTiles.h"
#include "game/board/cells/CellDrawerReplaceSymbols.h"
#include "game/modes/AdventureBoardReactions.h"
#include "game/modes/AdventureTutorialView.h"
#include "game/modes/tests/shipped/AdventureScreenTestBed.h"
#include "game/rules/MatchList.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"

namespace Ombrion::testing {
namespace {

// Counts the entries of one drawer layer whose dynamic type is Drawer or derives from it, so a
// test can see how many effects of that kind a reaction has added. A dynamic_cast gives null for
// any other kind, and those entries are not counted.
template <typename Drawer>
size_t CountDrawers(const FieldDrawer& drawer, int layer) {
    const FieldDrawer::Layer& drawers = drawer.GetLayer(layer);
    return static_cast<size_t>(std::count_if(drawers.begin(), drawers.end(), [](const auto& entry) {
        return dynamic_cast<const Drawer*>(entry.Get()) != nullptr;
    }));
}

// Every test here starts on the shipped first level already playing. The reactions are then called
// by hand on the live board's logic, field and drawers.
class AdventureBoardReactionsTest : public AdventureScreenTestBed {
protected:
    // An ASSERT in SetUp ends the test before its body if the level never reaches the playing
    // state.
    void SetUp() override { ASSERT_TRUE(StepUntilPlaying()); }

    // Each accessor goes through screen->GetBoard() at the moment it is called. After the screen
    // switches boards, for example through the level-jump cheat, the accessors therefore reach the
    // new board.
    MatchLogic& Logic() const { return screen->GetBoard().GetMatchLogic(); }
    Field& Board() const { return Logic().GetField(); }
    AdventureBoardReactions& Reactions() const { return screen->GetReactions(); }
    FieldDrawer& Drawers() const { return screen->GetBoard().GetFieldDrawer(); }

    // Leaves tile layers on the first cells of the board only.
    void KeepTiles(int count) const {
        // Walks row by row, left to right, skipping holes (null cells) and cells with a negative
        // tile value. The post-decrement gives tile 1 to the first count tiled cells and 0 to the
        // rest. With count 2, the first two tiled cells keep a tile and every later one loses it;
        // with count 0, no cell keeps one.
        for (int y = 0; y < Board().GetHeight(); ++y) {
            for (int x = 0; x < Board().GetWidth(); ++x) {
                Cell* cell = Board().GetCell({x, y});
                if (cell != nullptr && cell->tile >= 0) {
                    cell->tile = count-- > 0 ? 1 : 0;
                }
            }
        }
    }
    // Removes a row of equal symbols from the top row of real cells.
    void RemoveRow(SymbolCode symbol, int length) const {
        // Writes the symbol into cells x = 1..length of the first real row. It then hands the line
        // to the reactions directly, without the match logic's own search, so each test picks
        // exactly which cells count as removed.
        const int y = FirstRealRow();
        for (int x = 1; x <= length; ++x) {
            Board().GetCell({x, y})->symbol = symbol;
        }
        MatchList matches(Board());
        matches.AddLine({1, y}, {length, y}, false);
        Reactions().OnMatchesRemoved(Logic(), MatchRemoval{&matches, 0});
    }
    int FirstRealRow() const {
        // Returns the first row whose column-1 cell exists, has a tile value of at least 0 and
        // holds a symbol. If no row qualifies, it falls back to row 1.
        for (int y = 0; y < Board().GetHeight(); ++y) {
            const Cell* cell = Board().GetCell({1, y});
            if (cell != nullptr && cell->tile >= 0 && IsSymbol(cell->symbol)) {
                return y;
            }
        }
        return 1;
    }
};

// Tiles left when one is hit, and whether the stone is asked for.
struct TileHitCase {
    int tilesLeft;
    bool stone;
};

class AdventureTileHitTest : public AdventureBoardReactionsTest,
                             public ::testing::WithParamInterface<TileHitCase> {};

TEST_P(AdventureTileHitTest, TheLastTileAsksForTheStone) {
    // The hit at (1, 1) comes after KeepTiles, so tilesLeft is the number of tiled cells standing
    // at the moment of the hit. The pending flag is cleared first so that only this hit can raise
    // it.
    KeepTiles(GetParam().tilesLeft);
    Logic().SetStonePending(false);

    Reactions().OnTileHit(Logic(), {1, 1});

    EXPECT_EQ(Logic().IsStonePending(), GetParam().stone);
}

// No tile left asks for the stone; one or six left do not.
INSTANTIATE_TEST_SUITE_P(Tiles, AdventureTileHitTest,
                         ::testing::Values(TileHitCase{0, true}, TileHitCase{1, false},
                                           TileHitCase{6, false}));

TEST_F(AdventureBoardReactionsTest, TheStoneAtTheBottomCountsAndSolvesTheLevel) {
    const int32_t stones = Adventure().GetStonesCount();

    // One frame of the main loop runs before the checks. The stone adds one to the count, solves
    // the level and puts exactly one last-tile effect on the field layer.
    Reactions().OnStoneReachedBottom(Logic(), {2, 4});
    RunInLoop();

    EXPECT_EQ(Adventure().GetStonesCount(), stones + 1);
    EXPECT_TRUE(Adventure().IsLevelSolved());
    EXPECT_EQ(CountDrawers<CellDrawerLastTile>(Drawers(), CellDrawerLastTile::kFieldLayer), 1u);
}

TEST_F(AdventureBoardReactionsTest, TheRemainingTilesLightUpOnceWhenFewAreLeft) {
    // The second level's board has a tile on every cell.
    RunInLoop([this] { screen->HandleCheatCommand("lunkimeps2"); });
    ASSERT_TRUE(StepUntilPlaying());
    // With few + 1 tiles kept, a hit adds no highlight. With exactly few kept, two hits leave a
    // single highlight drawer, so the highlight is added once and not once per hit.
    const int32_t few = screen->GetTuning().nearlySolvedCells;
    KeepTiles(few + 1);
    Reactions().OnTileHit(Logic(), {1, 1});
    EXPECT_EQ(CountDrawers<CellDrawerRemainingTiles>(Drawers(), CellDrawerRemainingTiles::kFieldLayer), 0u);

    KeepTiles(few);
    Reactions().OnTileHit(Logic(), {1, 1});
    Reactions().OnTileHit(Logic(), {1, 1});

    EXPECT_EQ(CountDrawers<CellDrawerRemainingTiles>(Drawers(), CellDrawerRemainingTiles::kFieldLayer), 1u);
}

TEST_F(AdventureBoardReactionsTest, TheBonusSymbolFollowsTheCoin) {
    BonusAccountState& account = State().GetBonusAccount(GameMode::Adventure);
    const std::vector<SymbolCode> before = Board().GetSymbols();
    // With the coin unchanged, a refresh leaves the symbol list alone and adds no replace effect.
    Reactions().RefreshBonusSymbol();
    EXPECT_EQ(Board().GetSymbols(), before);
    EXPECT_EQ(CountDrawers<CellDrawerReplaceSymbols>(Drawers(), CellDrawerReplaceSymbols::kFieldLayer), 0u);

    // Flips the coin between 0 and 1; any nonzero coin becomes 0. The bonus symbol should then
    // change and take the last place of the list.
    account.SetCoin(account.GetCoin() == 0 ? 1 : 0);
    Reactions().RefreshBonusSymbol();

    const std::vector<SymbolCode> after = Board().GetSymbols();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.back(), account.GetBonusSymbol());
    size_t changed = 0;
    for (size_t k = 0; k < before.size(); ++k) {
        changed += before[k] != after[k] ? 1 : 0;
        // A symbol both lists hold keeps its place.
        if (std::find(after.begin(), after.end(), before[k]) != after.end()) {
            EXPECT_EQ(after[k], before[k]) << k;
        }
    }
    // There should be one replace effect per position whose symbol changed.
    EXPECT_EQ(CountDrawers<CellDrawerReplaceSymbols>(Drawers(), CellDrawerReplaceSymbols::kFieldLayer),
              changed);
}

// A row of equal resource symbols: the amount it collects and whether it shows a combo.
struct MatchCase {
    int length;
    float collected;
    size_t combos;
};

class AdventureMatchTest : public AdventureBoardReactionsTest,
                           public ::testing::WithParamInterface<MatchCase> {};

// The row is made of the first symbol in the board's list, and its collection is read from
// resource 0. Differences against the values taken before the removal isolate this one row.
TEST_P(AdventureMatchTest, ARemovedRowIsCollectedAndFliesToItsPanel) {
    const SymbolCode resource = Board().GetSymbols().front();
    const float amount = Adventure().GetResourceAmount(0, false);
    const size_t texts = screen->GetBoard().GetFlyingTexts().size();
    const size_t trails = screen->GetTrails().GetTrailCount();

    RemoveRow(resource, GetParam().length);

    EXPECT_FLOAT_EQ(Adventure().GetResourceAmount(0, false) - amount, GetParam().collected);
    EXPECT_EQ(screen->GetBoard().GetFlyingTexts().size() - texts, GetParam().combos);
    // A trail flies only when the row is at least the tuning's minSymbolTrailCells long.
    const bool flies = GetParam().length >= screen->GetTuning().minSymbolTrailCells;
    EXPECT_EQ(screen->GetTrails().GetTrailCount() - trails, flies ? 1u : 0u);
}

// Three cells collect 3 with no combo text; four collect 8 and five collect 20, each with one
// combo text.
INSTANTIATE_TEST_SUITE_P(Rows, AdventureMatchTest,
                         ::testing::Values(MatchCase{3, 3.0f, 0}, MatchCase{4, 8.0f, 1},
                                           MatchCase{5, 20.0f, 1}));

// The bonus trails aim at the tool account and the how-to-play popup at the
// resource panel: neither may keep the screen, and through it the manager,
// once the program lets go of them.
TEST_F(AdventureBoardReactionsTest, AScreenReleasedWithTrailsInFlightAndAShownPopupGoesWithItsManager) {
    // The popup is answered with "OK" when it shows. The row of five bonus symbols then credits
    // the account and starts a trail while that popup is still recorded as shown.
    AnswerCommand("OK");
    RunInLoop([this] { screen->GetTutorialView().ShowTutorialAtResourcePanel("howtoplay_match3", true); });
    ASSERT_EQ(answerer.shown.size(), 1u);
    const int64_t account = State().GetBonusAccount(GameMode::Adventure).GetAccount();
    const size_t trails = screen->GetTrails().GetTrailCount();
    RemoveRow(State().GetBonusAccount(GameMode::Adventure).GetBonusSymbol(), 5);
    ASSERT_GT(State().GetBonusAccount(GameMode::Adventure).GetAccount(), account);
    ASSERT_GT(screen->GetTrails().GetTrailCount(), trails);

    // Weak pointers do not keep their targets. Both expire only if neither the trails nor the
    // popup hold the screen or the manager after ReleaseScreens.
    const kol::WeakRefPtr<QueuedActionsScreen<AdventureScreen>> screenWatch(screen);
    const kol::WeakRefPtr<kol::ScreenManager> managerWatch(manager);
    ReleaseScreens();

    EXPECT_TRUE(screenWatch.IsExpired());
    EXPECT_TRUE(managerWatch.IsExpired());
}

TEST_F(AdventureBoardReactionsTest, TheMinigameCountsItsLastSecondsDown) {
    Adventure().SetMinigameActive(true);
    Adventure().StartMinigame(0);
    // The restart runs inside a frame after the minigame is switched on, so the screen plays the
    // minigame from here on.
    RunInLoop([this] { screen->RestartLevel(); });
    const size_t texts = screen->GetBoard().GetFlyingTexts().size();

    // Three countdown updates at 0.9, 1.2 and 1.5 seconds of elapsed time add exactly one flying
    // text between them.
    Adventure().SetElapsedTime(0.9f);
    screen->GetReactions().UpdateMinigameCountdown();
    Adventure().SetElapsedTime(1.2f);
    screen->GetReactions().UpdateMinigameCountdown();
    Adventure().SetElapsedTime(1.5f);
    screen->GetReactions().UpdateMinigameCountdown();

    EXPECT_EQ(screen->GetBoard().GetFlyingTexts().size() - texts, 1u);
}

}  // namespace
}  // namespace Ombrion::testing
