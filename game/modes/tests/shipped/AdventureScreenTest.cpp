// The adventure screen over the shipped layouts and the test game state:
// how a level starts, ends solved or lost, comes back after a side trip and
// reacts to the cheat commands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/graphics/AtlasLoader.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/graphics/PackedImageRects.h"
#include "engine/render/TexturePieces.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TPackedImage.h"
#include "game/modes/AdventureLevelLostPopup.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/LevelMusic.h"
#include "game/modes/tests/shipped/AdventureScreenTestBed.h"
#include "game/rules/Field.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/SoundEventNames.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion::testing {
namespace {

// These are the names recorded in answerer.shown when a popup is presented. The tests compare
// whole lists of them, so any extra popup fails.
constexpr const char* kSolvedPopup = "popup project/Popups/AdventureLevelSolved";
constexpr const char* kLostPopup = "popup project/Popups/AdventureLevelLost";

class AdventureScreenTest : public AdventureScreenTestBed {
protected:
    AdventureScreenTest() = default;
    // Lets a subclass pick the renderer and a preparation that alters the panel bed's game state,
    // as the minigame and blocked-stone fixtures do.
    AdventureScreenTest(kol::testing::TestRenderer renderer, const Preparation& prepare)
        : AdventureScreenTestBed(renderer, prepare) {}

    void Cheat(const std::string& command) {
        // The command runs inside a frame, and the test expects the screen to report it as
        // handled. Any command the screen rejects fails the test.
        RunInLoop([this, command] { EXPECT_TRUE(screen->HandleCheatCommand(command)); });
    }
    // Clicks the screen's "Menu" button inside a frame of the main loop.
    void OpenPauseMenu() {
        // An ASSERT inside the lambda only returns from the lambda. A missing button is reported,
        // but the click is then skipped.
        RunInLoop([this] {
            kol::RefCounterPtr<kol::TButton> menu;
            ASSERT_TRUE(screen->GetObjects().FindObjectRecursive("Menu", menu));
            screen->OnButtonClick(*menu);
        });
    }
    bool StepUntilClosed() {
        return StepUntil([this] { return !screen->IsShown(); });
    }
    // Looks for the popup's name anywhere in the list of shown popups, so popups shown earlier do
    // not hide it.
    bool StepUntilShown(const std::string& popup) {
        return StepUntil([this, popup] {
            return std::find(answerer.shown.begin(), answerer.shown.end(), popup) != answerer.shown.end();
        });
    }
};

TEST_F(AdventureScreenTest, TheBoardAppearsAndTheLevelStarts) {
    // Before any frame runs, the board is still appearing at level 0 and the level clock is
    // stopped.
    EXPECT_EQ(screen->GetRunState(), AdventureScreen::RunState::Appearing);
    EXPECT_EQ(screen->GetLevelId(), 0);
    EXPECT_FALSE(Adventure().IsRunning());

    ASSERT_TRUE(StepUntilPlaying());

    EXPECT_TRUE(Adventure().IsRunning());
    EXPECT_NE(std::find(events.events.begin(), events.events.end(), "level started 0"), events.events.end());
    EXPECT_FALSE(screen->GetBackdropSource().empty());
}

TEST_F(AdventureScreenTest, PlayingAdvancesTheLevelClockAndThePlayTime) {
    ASSERT_TRUE(StepUntilPlaying());
    const float elapsed = Adventure().GetElapsedTime();
    const float gameTime = State().GetGameTime();

    for (int i = 0; i < 10; ++i) {
        RunInLoop();
    }

    // Ten frames of kStep each should move both clocks by 10 * kStep. The 1e-3 tolerance absorbs
    // float rounding over the ten sums.
    EXPECT_NEAR(Adventure().GetElapsedTime() - elapsed, 10 * kStep, 1e-3);
    EXPECT_NEAR(State().GetGameTime() - gameTime, 10 * kStep, 1e-3);
}

// How the player leaves the solved popup, and the code the screen closes with.
struct SolvedCase {
    const char* command;
    int32_t code;
};

class AdventureSolvedTest : public AdventureScreenTest, public ::testing::WithParamInterface<SolvedCase> {};

TEST_P(AdventureSolvedTest, TheSolvedPopupCreditsTheRewardAndLeavesWithItsCode) {
    ASSERT_TRUE(StepUntilPlaying());
    const int64_t before = State().GetBonusAccount(GameMode::Adventure).GetAccount();
    // The counter is set to 2 so that the reset to 0 on solving can be seen.
    Adventure().GetMainRecord().moreTimeCounter = 2;
    int64_t creditedWhenShown = -1;
    // The answer runs while the popup shows and records the account at that moment. Comparing it
    // with the counter's credited value checks that the reward is in before the popup appears.
    AnswerCommand(GetParam().command, [&](kol::TModalScreen&) {
        creditedWhenShown = State().GetBonusAccount(GameMode::Adventure).GetAccount();
    });

    // The cheat whose result this test expects to be the solved popup and a closed screen.
    Cheat("zubokatfel");
    ASSERT_TRUE(StepUntilClosed());

    EXPECT_EQ(answerer.shown, std::vector<std::string>{kSolvedPopup});
    EXPECT_EQ(screen->GetResultCode(), GetParam().code);
    ASSERT_NE(screen->GetSolvedPopup(), nullptr);
    const LevelRewardCounter& counter = screen->GetSolvedPopup()->GetCounter();
    EXPECT_EQ(counter.GetAccountAtStart(), before);
    EXPECT_GT(counter.GetCreditedAccount(), before);
    EXPECT_EQ(creditedWhenShown, counter.GetCreditedAccount());
    EXPECT_EQ(Adventure().GetMainRecord().moreTimeCounter, 0);
    EXPECT_EQ(Adventure().GetFreeplayAvailableLevel(), 0);
}

// "Menu" closes with the main-menu code; "Next" closes with the level-done code.
INSTANTIATE_TEST_SUITE_P(Ways, AdventureSolvedTest,
                         ::testing::Values(SolvedCase{"Menu", kAdventureMainMenu},
                                           SolvedCase{"Next", kAdventureLevelDone}));

// The solved popup holds the screen's clock while it shows; the board's
// sparks of the solved level fly on under it on the popup's clock and end.
class AdventureSolvedSparksTest : public AdventureScreenTest {
protected:
    // Closes the popup with "Next" once the sparks are over, or when the steps run out.
    void CloseOnceTheSparksEnd(kol::TModalScreen& popup, int stepsLeft) {
        // While the emitter still exists and steps remain, the method re-queues itself on the
        // screen's actions, one try per run of the queue. Up to stepsLeft tries are made before it
        // gives up. The popup is captured by reference and is used only while it is shown.
        if (screen->GetBoard().GetLevelSolvedEmitter() != nullptr && stepsLeft > 0) {
            screen->actions.push_back(
                [this, &popup, stepsLeft] { CloseOnceTheSparksEnd(popup, stepsLeft - 1); });
            return;
        }
        // Records whether the emitter was gone at closing time, rather than whether the steps
        // simply ran out.
        sparksEnded = screen->GetBoard().GetLevelSolvedEmitter() == nullptr;
        popup.CloseWithResult(kol::ModalResult::MakeCommand("Next"));
    }

    bool sparksEnded = false;
};

TEST_F(AdventureSolvedSparksTest, TheSparksFlyOnUnderTheSolvedPopup) {
    ASSERT_TRUE(StepUntilPlaying());
    bool sparksWhenShown = false;
    answerer.answers.push_back([this, &sparksWhenShown](kol::TModalScreen& popup) {
        sparksWhenShown = screen->GetBoard().GetLevelSolvedEmitter() != nullptr;
        // 600 tries bound the wait, so a spark emitter that never ends fails the test instead of
        // hanging it.
        CloseOnceTheSparksEnd(popup, 600);
    });
    Cheat("zubokatfel");
    ASSERT_TRUE(StepUntilClosed());
    EXPECT_EQ(answerer.shown, std::vector<std::string>{kSolvedPopup});
    EXPECT_TRUE(sparksWhenShown);
    EXPECT_TRUE(sparksEnded);
}

// The backdrop's atlas pages, 4 MiB each, leave the cache with the screen
// (what else shows keeps its own): the next level may show another backdrop,
// and a cache that kept them would hold every backdrop a player has met.
TEST_F(AdventureScreenTest, TheBackdropsAtlasPagesGoWhenTheScreenHasClosed) {
    ASSERT_TRUE(StepUntilPlaying());
    std::string atlas;
    std::string rects;
    // Resolves the backdrop to its atlas name and the name of its rectangle list. The pages the
    // rectangles use are the textures that must leave.
    ASSERT_TRUE(kol::FindPackedImage(screen->GetBackdropSource(), &atlas, &rects));
    kol::GraphicCache& cache = *Context().GetGraphicCache();
    // Looks a page up by the name the atlas loader gives it. Finding the page fills out with a
    // held reference.
    const auto findPage = [&](uint32_t page, kol::CachedTexture& out) {
        return cache.FindTexture(kol::kTextureKeepWholeRect,
                                 kol::ResourceLocator(kol::AtlasLoaderFromCache::GetPageName(atlas, page)), 1,
                                 out);
    };
    const std::vector<uint32_t> pages = kol::PackedImageRects(rects).GetUsedPages();
    for (const uint32_t page : pages) {
        kol::CachedTexture shown;
        // While the level plays, every page the backdrop uses is in the cache.
        ASSERT_TRUE(findPage(page, shown)) << "page " << page;
    }

    AnswerCommand("Instructions");
    OpenPauseMenu();
    ASSERT_TRUE(StepUntilClosed());
    // The screen's closing transition ends before the next screen shows.
    const auto next = kol::MakeRef<kol::Screen>(bed.GetContextPtr());
    // A plain screen is shown and the test waits until it is active, so the adventure screen's
    // closing transition is over before the cache is inspected.
    RunInLoop([this, next] { manager->ShowScreen(next, false, 0.0); });
    ASSERT_TRUE(StepUntil([next] { return next->IsActive(); }));

    for (const uint32_t page : pages) {
        kol::CachedTexture kept;
        if (findPage(page, kept)) {
            // Besides the cache and this test, something shown holds it.
            EXPECT_GT(kept.texture->GetRefCount(), 2) << "page " << page;
        }
    }
}

TEST_F(AdventureScreenTest, TheNextShowAfterASolvedLevelStartsTheNextLevel) {
    ASSERT_TRUE(StepUntilPlaying());
    AnswerCommand("Next");
    Cheat("zubokatfel");
    ASSERT_TRUE(StepUntilClosed());

    // Showing again after "Next" moves the main record to level 1 and starts that board appearing.
    RunInLoop([this] { screen->Show(0); });

    EXPECT_EQ(Adventure().GetMainRecord().level, 1);
    EXPECT_EQ(screen->GetLevelId(), 1);
    EXPECT_EQ(screen->GetRunState(), AdventureScreen::RunState::Appearing);
}

// The game root switches freeplay on before a freeplay level and off after
// it, possibly for the level the screen showed last: a show keeps a running
// board, but one after the switch starts a new board whose tutorial knows the mode.
TEST_F(AdventureScreenTest, SwitchingFreeplayStartsANewBoardAtTheNextShow) {
    // Closes with the instructions code, as a side trip would, and waits until the screen is gone.
    const auto leave = [this] {
        screen->CloseWithCode(kGameScreenInstructions);
        ASSERT_TRUE(StepUntilClosed());
    };
    ASSERT_TRUE(StepUntilPlaying());
    leave();
    // Without a freeplay switch, the show keeps the running board, so the run state stays Playing.
    RunInLoop([this] { screen->Show(0); });
    EXPECT_EQ(screen->GetRunState(), AdventureScreen::RunState::Playing);

    for (const bool freeplay : {true, false}) {
        SCOPED_TRACE(freeplay);
        ASSERT_TRUE(StepUntilPlaying());
        leave();
        // The switch happens between the close and the next show. The show must then start a fresh
        // board of level 0 whose tutorial view reports the new mode.
        screen->SetFreeplay(freeplay);
        RunInLoop([this] { screen->Show(0); });
        EXPECT_EQ(screen->GetRunState(), AdventureScreen::RunState::Appearing);
        EXPECT_EQ(screen->GetLevelId(), 0);
        EXPECT_EQ(screen->GetTutorialView().IsFreeplay(), freeplay);
    }
}

TEST_F(AdventureScreenTest, AFreeplayLevelClosesAtOnceWhenSolved) {
    screen->SetFreeplay(true);
    ASSERT_TRUE(StepUntilPlaying());
    const int64_t before = State().GetBonusAccount(GameMode::Adventure).GetAccount();

    Cheat("zubokatfel");
    ASSERT_TRUE(StepUntilClosed());

    // Solving in freeplay shows no popup, credits nothing and sets the freeplay available level to
    // -1.
    EXPECT_TRUE(answerer.shown.empty());
    EXPECT_EQ(screen->GetResultCode(), kAdventureLevelDone);
    EXPECT_EQ(State().GetBonusAccount(GameMode::Adventure).GetAccount(), before);
    EXPECT_EQ(Adventure().GetFreeplayAvailableLevel(), -1);
}

// The adventure screen over a minigame started after the first level.
class AdventureMinigameTest : public AdventureScreenTest {
protected:
    AdventureMinigameTest()
        : AdventureScreenTest(kol::testing::TestRenderer::Recording, [](ShippedPanelBed& panelBed) {
              // The state is changed in the preparation: the first level is marked solved and
              // minigame 0 is started.
              GameStateAdventure& adventure = panelBed.GetState().GetAdventure();
              adventure.GetMainRecord().levelSolved = true;
              adventure.SetMinigameActive(true);
              adventure.StartMinigame(0);
          }) {}
};

TEST_F(AdventureMinigameTest, ASolvedMinigameIsOverBeforeTheSaveThatFollowsIt) {
    ASSERT_TRUE(StepUntilPlaying());
    Cheat("zubokatfel");
    ASSERT_TRUE(StepUntilClosed());
    EXPECT_EQ(screen->GetResultCode(), kAdventureLevelDone);

    // A fresh game state loads what the current one saves. The saved progress must already hold
    // the minigame as over, with level 1 unsolved.
    const kol::RefCounterPtr<GameState> restarted = MakeTestGameState();
    restarted->LoadFromDocument(*State().SaveToDocument());
    EXPECT_FALSE(restarted->GetAdventure().IsMinigameActive());
    EXPECT_EQ(restarted->GetAdventure().GetMainRecord().level, 1);
    EXPECT_FALSE(restarted->GetAdventure().IsLevelSolved());

    // The next show also reaches level 1 with no minigame active.
    RunInLoop([this] { screen->Show(0); });
    EXPECT_FALSE(Adventure().IsMinigameActive());
    EXPECT_EQ(Adventure().GetMainRecord().level, 1);
    EXPECT_EQ(screen->GetLevelId(), 1);
}

// A level document of 7 × 4 cells whose generators, (2, 1), (4, 1) and
// (6, 1), all stand over holes: their symbols reach every cell diagonally,
// but none of them can drop the stone.
std::string MakeBoardWithoutStoneWay() {
    // '#' marks a cell that is left out of the document, 'G' a generator and '.' a plain cell.
    // Positions are written one-based, so the first row yields cells at x = 2, 4 and 6 with y = 1,
    // each typed GENERATOR.
    const std::vector<std::string> rows{"#G#G#G#", ".#.#.#.", ".......", "......."};
    std::string text = "<Level><Field field_width=\"7\" field_height=\"5\">";
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] != '#') {
                text += "<Cell x=\"" + std::to_string(x + 1) + "\" y=\"" + std::to_string(y + 1) + "\"" +
                        (rows[y][x] == 'G' ? " type=\"GENERATOR\"/>" : "/>");
            }
        }
    }
    return text + "</Field></Level>";
}

// The first level's board is that board, played without a time limit.
class AdventureBlockedStoneTest : public AdventureScreenTest {
protected:
    AdventureBlockedStoneTest()
        : AdventureScreenTest(kol::testing::TestRenderer::Recording, [](ShippedPanelBed& panelBed) {
              // The test tuning's first board is replaced by the parsed one before the state is
              // made from that tuning. The timed mode is then switched off, so the level cannot be
              // lost by its clock.
              const kol::RefCounterPtr<GameStateTuning> tuning = MakeTestTuning();
              tuning->levelBoards[0] =
                  Field::FromLevel(*kol::testing::ParseXml(MakeBoardWithoutStoneWay()), {});
              panelBed.MakeState(tuning);
              panelBed.GetState().GetAdventure().SetTimedMode(false);
          }) {}
};

TEST_F(AdventureBlockedStoneTest, ALevelWhoseStoneNoGeneratorCanDropIsLostAndStartsAgain) {
    ASSERT_TRUE(StepUntilPlaying());
    ASSERT_FALSE(Adventure().IsTimedMode());
    // Held so that the board after the retry can be told apart from the lost one.
    const kol::RefCounterPtr<Field> lostBoard = Adventure().GetCurrentRecord().board;
    AnswerCommand("Retry");
    // Asking for the stone on this board should find no generator able to drop it and lose the
    // level.
    RunInLoop([this] { screen->GetBoard().GetMatchLogic().SetStonePending(true); });

    ASSERT_TRUE(StepUntilShown(kLostPopup));
    EXPECT_FALSE(Adventure().IsLevelSolved());
    // After "Retry", the same level 0 starts appearing again with a new board, and that board's
    // stone is not blocked.
    ASSERT_TRUE(StepUntil([this] { return screen->GetRunState() == AdventureScreen::RunState::Appearing; }));
    EXPECT_EQ(Adventure().GetMainRecord().level, 0);
    EXPECT_NE(Adventure().GetCurrentRecord().board, lostBoard);
    EXPECT_FALSE(screen->GetBoard().GetMatchLogic().IsStoneBlocked());
}

TEST_F(AdventureScreenTest, MoreTimeRestartsTheSameLevelWithTheLongerLimit) {
    ASSERT_TRUE(StepUntilPlaying());
    const float limit = Adventure().GetTimeLimit();
    const kol::RefCounterPtr<Field> lostBoard = Adventure().GetCurrentRecord().board;
    // The more-time box is ticked while the lost popup shows, before "Retry" closes it.
    AnswerCommand("Retry", [](kol::TModalScreen& popup) {
        dynamic_cast<AdventureLevelLostPopup&>(popup).GetMoreTimeBox().SetChecked(true);
    });

    // The cheat this test expects to lose the level and bring up the lost popup.
    Cheat("pexudrofa");
    ASSERT_TRUE(StepUntilShown(kLostPopup));
    ASSERT_TRUE(StepUntil([this] { return screen->GetRunState() == AdventureScreen::RunState::Appearing; }));

    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(Adventure().GetMainRecord().level, 0);
    EXPECT_EQ(Adventure().GetMainRecord().moreTimeCounter, 1);
    // The retry counts one use of more time and raises the limit above the lost run's. The clock
    // starts over, the board is new and a music track plays.
    EXPECT_GT(Adventure().GetTimeLimit(), limit);
    EXPECT_FALSE(Adventure().IsTimeUp());
    EXPECT_NE(Adventure().GetCurrentRecord().board, lostBoard);
    EXPECT_FALSE(screen->GetMusic().GetTrack().empty());
}

TEST_F(AdventureScreenTest, LeavingTheLostPopupForTheMenuClosesWithItsCode) {
    ASSERT_TRUE(StepUntilPlaying());
    AnswerCommand("Menu");

    Cheat("pexudrofa");
    ASSERT_TRUE(StepUntilClosed());

    // Only the lost popup was shown. Leaving for the menu closes with the main-menu code and
    // leaves the more-time counter at 0.
    EXPECT_EQ(answerer.shown, std::vector<std::string>{kLostPopup});
    EXPECT_EQ(screen->GetResultCode(), kAdventureMainMenu);
    EXPECT_EQ(Adventure().GetMainRecord().moreTimeCounter, 0);
}

TEST_F(AdventureScreenTest, ASideTripThroughThePauseMenuKeepsTheBoard) {
    ASSERT_TRUE(StepUntilPlaying());
    // The address of the board is kept, so the board after the side trip can be compared with it.
    const MatchScreen* board = &screen->GetBoard();
    AnswerCommand("Instructions");

    OpenPauseMenu();
    ASSERT_TRUE(StepUntilClosed());
    EXPECT_EQ(screen->GetResultCode(), kGameScreenInstructions);
    // Showing again after the instructions trip keeps the same board object, still playing.
    RunInLoop([this] { screen->Show(1); });

    EXPECT_EQ(&screen->GetBoard(), board);
    EXPECT_EQ(screen->GetRunState(), AdventureScreen::RunState::Playing);
}

TEST_F(AdventureScreenTest, AResetOfTheGameStateGivesTheNextShowANewBoard) {
    ASSERT_TRUE(StepUntilPlaying());
    // Held, so that a new board cannot take its address.
    const kol::RefCounterPtr<MatchScreen> board(&screen->GetBoard());
    AnswerCommand("Instructions");
    OpenPauseMenu();
    ASSERT_TRUE(StepUntilClosed());
    // Firing the progress-loaded event drops the screen's level to -1. The next show must build a
    // new board that starts appearing.
    State().Fire(&GameStateEventSink::OnProgressLoaded, State());
    EXPECT_EQ(screen->GetLevelId(), -1);

    RunInLoop([this] { screen->Show(1); });

    EXPECT_NE(&screen->GetBoard(), board.Get());
    EXPECT_EQ(screen->GetRunState(), AdventureScreen::RunState::Appearing);
}

TEST_F(AdventureScreenTest, TheFirstMinuteOfPlayReachesTheBoardOnce) {
    struct MinuteCounter : MatchScreenEventSink {
        // Counts the board's calls of this tutorial event.
        void OnTutorialEvent8(MatchResourceScreen&) override { ++minutes; }
        int minutes = 0;
    } counter;
    ASSERT_TRUE(StepUntilPlaying());
    const kol::EventSubscription subscription(screen->GetBoard().GetMatchScreenEvents(), &counter);
    // The game time is set to 59.9 seconds. Ten frames then cross the one-minute mark, and the
    // event must fire exactly once.
    State().AddGameTime(59.9f - State().GetGameTime());

    for (int i = 0; i < 10; ++i) {
        RunInLoop();
    }

    EXPECT_EQ(counter.minutes, 1);
}

// The level-jump cheat, kept to the levels that exist.
struct JumpCase {
    const char* command;
    int32_t level;
    int64_t account;
};

class AdventureJumpTest : public AdventureScreenTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(AdventureJumpTest, JumpsToAnExistingLevel) {
    ASSERT_TRUE(StepUntilPlaying());
    // The account is set to 7 first. The table then shows which jumps rewrite it and which keep
    // it.
    State().GetBonusAccount(GameMode::Adventure).SetAccount(7);

    Cheat(GetParam().command);

    EXPECT_EQ(Adventure().GetMainRecord().level, GetParam().level);
    EXPECT_EQ(State().GetBonusAccount(GameMode::Adventure).GetAccount(), GetParam().account);
    EXPECT_FALSE(Adventure().IsMinigameActive());
}

// The test tuning has 3 levels.
INSTANTIATE_TEST_SUITE_P(Numbers, AdventureJumpTest,
                         ::testing::Values(JumpCase{"lunkimeps2", 1, 130}, JumpCase{"lunkimeps3", 2, 260},
                                           JumpCase{"lunkimeps4", 2, 260}, JumpCase{"lunkimeps999", 2, 260},
                                           JumpCase{"lunkimeps-4", 0, 0}, JumpCase{"lunkimepsx", 0, 0},
                                           JumpCase{"lunkimeps0", 0, 7}));

TEST_F(AdventureScreenTest, ResourceCheatsFillTheGoals) {
    ASSERT_TRUE(StepUntilPlaying());
    // Reads the goal for resource 1; the true argument asks for the goal rather than the collected
    // amount.
    const float goal = Adventure().GetResourceAmount(1, true);

    Cheat("wembitaclofb");
    // The first cheat sets resource 1 to a quarter of its goal. The second reaches the goals of
    // all three resources.
    EXPECT_FLOAT_EQ(Adventure().GetResourceAmount(1, false), goal * 0.25f);
    Cheat("gimbersavultohek");
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(Adventure().IsResourceGoalReached(index)) << index;
    }
    // An unknown command is reported as not handled.
    RunInLoop([this] { EXPECT_FALSE(screen->HandleCheatCommand("nothing")); });
}

TEST_F(AdventureScreenTest, TheMusicNeverPlaysTheSameTrackTwiceInARow) {
    // Draws that would pick the same track again and again.
    ScriptedRandom random({0, 0, 0, 0, 3, 3, 3, 3, 1, 2, 0, 0});
    const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
    LevelMusic music(Context().GetSoundEngine());
    std::vector<std::string> played;
    for (int i = 0; i < 12; ++i) {
        music.PlayNext(false);
        played.push_back(music.GetTrack());
    }
    for (size_t i = 0; i < played.size(); ++i) {
        // Every level track name starts with "ingame0", and no two neighbours in the list are
        // equal.
        EXPECT_EQ(played[i].rfind("ingame0", 0), 0u) << played[i];
        if (i > 0) {
            EXPECT_NE(played[i], played[i - 1]) << i;
        }
    }
    // A minigame request plays the minigame track, and Stop leaves no track.
    music.PlayNext(true);
    EXPECT_EQ(music.GetTrack(), kMinigameMusic);
    music.Stop();
    EXPECT_TRUE(music.GetTrack().empty());
}

}  // namespace
}  // namespace Ombrion::testing
