/*
 * Tests the game screen on the bed's window and screen manager: its pause menu and the popups
 * behind it, escape and host close requests, how it renders, its cheat input and commands, and how
 * leaving and returning ends a play period. A test queues popup answers with Answer, AnswerCommand
 * or AnswerResult, or settings answers in shell.answers, and only then starts a frame with
 * RunInLoop, OpenPauseMenu or PressKeys. That order matters because a frame returns only after
 * every popup it opened has closed, each closed by the next queued answer. The answerer records
 * each popup it sees in answerer.shown, and the tests then check the screen's result code, whether
 * it is still shown, its restart count and whether the context still runs.
 */
#include "game/modes/GameScreen.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/TextInputPopup.h"
#include "game/modes/CheatChord.h"
#include "game/modes/tests/GameScreenTestBed.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateStatistics.h"

namespace Ombrion::testing {
namespace {

using Names = std::vector<std::string>;

// The names the tests expect answerer.shown to record for each popup. A message box appears under
// its text, which is how the restart question is told apart.
constexpr const char* kPauseMenu = "popup project/Popups/PauseMenu";
constexpr const char* kExitPopup = "popup project/Popups/GameExit";
constexpr const char* kRestartQuestion = "message: Start again?";

// Adds frame-driving helpers on top of the bed, each of which runs whole frames through RunInLoop.
class GameScreenTest : public GameScreenTestBed {
protected:
    // Runs frames until the screen's open transition has activated it.
    void WaitUntilActive() {
        // The 100-frame limit turns a screen that never activates into a failed assert instead of
        // an endless loop. Each frame is stepped with 0.05 s, so the limit allows five seconds of
        // game time.
        for (int frame = 0; frame < 100 && !screen->IsActive(); ++frame) {
            RunInLoop([] {});
        }
        ASSERT_TRUE(screen->IsActive());
    }
    // Runs frames until the closed popups and their shades have left the popup layer.
    void WaitUntilPopupsGone() {
        // The count includes the shades as well as the popups, so waiting for zero also waits for
        // the shades' own closing.
        for (int frame = 0; frame < 100 && manager->GetPopupLayer()->GetScreenList().GetCount() > 0;
             ++frame) {
            RunInLoop([] {});
        }
        ASSERT_EQ(manager->GetPopupLayer()->GetScreenList().GetCount(), 0u);
    }
    // Presses the keys in order inside a frame, then lets them go.
    void PressKeys(const std::vector<kol::EngineKeyCode>& keys) {
        // Pressing inside a frame lets a popup that the keys open run modally within that frame.
        // The keys are captured by value for the queued action.
        RunInLoop([this, keys] {
            for (const kol::EngineKeyCode key : keys) {
                keyboard.PressKey(key, false);
            }
            // Releasing everything leaves no key held into the next PressKeys, where the chord's
            // last key must be a fresh press.
            keyboard.ReleaseAllKeys();
        });
    }
};

// One way through the pause menu: the answers of the popups in the order they
// show, the settings' answer and whether they switch between timed and zen.
struct PauseMenuCase {
    // Used both as the test instance's name and by PrintTo.
    const char* name;
    // Consumed in order, one for each popup the pause menu path opens.
    std::vector<kol::ModalResult> answers;
    // Queued into the shell only when set; when it is empty the settings must never run, so
    // shell.runs is expected to be 0.
    std::optional<kol::ModalResult> settings;
    // When true, the settings run toggles timed mode on the game state before returning its
    // answer.
    bool switchMode;
    // The expected result code; the screen must stay shown exactly when this equals
    // kGameScreenNothingChosen.
    int32_t code;
    // The expected number of RestartLevel calls, which TestTestGameScreen counts in restarts.
    int restarts;
    Names shown;
    // Only the case that closes the program expects the context to stop.
    bool running = true;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const PauseMenuCase& c, std::ostream* out) {
    *out << c.name;
}

kol::ModalResult Command(const char* text) {
    return kol::ModalResult::MakeCommand(text);
}

// A default result, which the cases use for popups that are dismissed without a choice.
const kol::ModalResult kNoAnswer{};
const kol::ModalResult kYes{kol::ModalResult::kYes, {}};
const kol::ModalResult kNo{kol::ModalResult::kNo, {}};

class GameScreenPauseMenuTest : public GameScreenTest, public ::testing::WithParamInterface<PauseMenuCase> {};

TEST_P(GameScreenPauseMenuTest, LeavesWithTheCodeOfTheWayOut) {
    const PauseMenuCase& c = GetParam();
    WaitUntilActive();
    // All answers are queued before the menu opens, because the frame that opens it returns only
    // when the whole chain of popups has closed.
    for (const kol::ModalResult& answer : c.answers) {
        AnswerResult(answer);
    }
    if (c.settings) {
        const bool switchMode = c.switchMode;
        // The change runs inside RunSettingsInLevel before the result is returned. Thus the screen
        // finds the mode already switched: SettingsSwitchMode expects one restart, while
        // SettingsBack, without the switch, expects none.
        shell.answers.push_back({*c.settings, [switchMode](GameState& state) {
                                     if (switchMode) {
                                         state.GetAdventure().SetTimedMode(
                                             !state.GetAdventure().IsTimedMode());
                                     }
                                 }});
    }

    OpenPauseMenu();

    EXPECT_EQ(answerer.shown, c.shown);
    EXPECT_EQ(shell.runs, c.settings ? 1 : 0);
    EXPECT_EQ(screen->GetResultCode(), c.code);
    // Any way-out code must also hide the screen, and no code must leave it shown.
    EXPECT_EQ(screen->IsShown(), c.code == kGameScreenNothingChosen);
    EXPECT_EQ(screen->restarts, c.restarts);
    EXPECT_EQ(Context().IsRunning(), c.running);
    // An answer left unused means a popup the case expected never opened.
    EXPECT_TRUE(answerer.answers.empty());
}

// Commands are matched exactly as written: "Shop" and the lowercase "credits" leave the code at 0.
// CreditsAfterSwitch expects code 5 and one restart, so switching modes restarts the level even
// when the settings then leave for the credits. The last argument names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Ways, GameScreenPauseMenuTest,
    ::testing::Values(
        PauseMenuCase{"Closed", {kNoAnswer}, {}, false, 0, 0, {kPauseMenu}},
        PauseMenuCase{"UnknownCommand", {Command("Shop")}, {}, false, 0, 0, {kPauseMenu}},
        PauseMenuCase{"Instructions", {Command("Instructions")}, {}, false, 4, 0, {kPauseMenu}},
        PauseMenuCase{"MainMenu", {Command("MainMenu")}, {}, false, 1, 0, {kPauseMenu}},
        PauseMenuCase{"ExitToMainMenu",
                      {Command("Exit"), Command("MainMenu")},
                      {},
                      false,
                      1,
                      0,
                      {kPauseMenu, kExitPopup}},
        PauseMenuCase{"ExitTheProgram",
                      {Command("Exit"), Command("CloseProgram")},
                      {},
                      false,
                      10,
                      0,
                      {kPauseMenu, kExitPopup},
                      false},
        PauseMenuCase{
            "ExitDeclined", {Command("Exit"), kNoAnswer}, {}, false, 0, 0, {kPauseMenu, kExitPopup}},
        PauseMenuCase{
            "RestartConfirmed", {Command("Restart"), kYes}, {}, false, 0, 1, {kPauseMenu, kRestartQuestion}},
        PauseMenuCase{
            "RestartDeclined", {Command("Restart"), kNo}, {}, false, 0, 0, {kPauseMenu, kRestartQuestion}},
        PauseMenuCase{"RestartUnanswered",
                      {Command("Restart"), kNoAnswer},
                      {},
                      false,
                      0,
                      0,
                      {kPauseMenu, kRestartQuestion}},
        PauseMenuCase{"SettingsBack", {Command("Settings")}, Command("Back"), false, 0, 0, {kPauseMenu}},
        PauseMenuCase{"SettingsSwitchMode", {Command("Settings")}, Command("Back"), true, 0, 1, {kPauseMenu}},
        PauseMenuCase{"SettingsCancelled", {Command("Settings")}, kNoAnswer, false, 0, 0, {kPauseMenu}},
        PauseMenuCase{"Credits", {Command("Settings")}, Command("Credits"), false, 5, 0, {kPauseMenu}},
        PauseMenuCase{
            "CreditsAfterSwitch", {Command("Settings")}, Command("Credits"), true, 5, 1, {kPauseMenu}},
        PauseMenuCase{
            "TellAFriend", {Command("Settings")}, Command("TellAFriend"), false, 6, 0, {kPauseMenu}},
        PauseMenuCase{"Support", {Command("Settings")}, Command("Support"), false, 7, 0, {kPauseMenu}},
        PauseMenuCase{"Privacy", {Command("Settings")}, Command("Privacy"), false, 8, 0, {kPauseMenu}},
        PauseMenuCase{"TermsOfUse", {Command("Settings")}, Command("TermsOfUse"), false, 9, 0, {kPauseMenu}},
        PauseMenuCase{"LetterCase", {Command("Settings")}, Command("credits"), false, 0, 0, {kPauseMenu}}),
    [](const ::testing::TestParamInfo<PauseMenuCase>& info) { return std::string(info.param.name); });

// Each popup runs over a pause shade of its own, over those below it.
TEST_F(GameScreenTest, ThePopupsRunOverThePauseShade) {
    WaitUntilActive();
    // The first opening goes Exit, then dismiss; the second goes Restart, then No.
    AnswerCommand("Exit");
    AnswerResult(kNoAnswer);
    AnswerCommand("Restart");
    AnswerResult(kNo);
    OpenPauseMenu();
    // Without this wait, the second menu could open over the shades the first chain has not yet
    // removed, and its shade count would be off.
    WaitUntilPopupsGone();
    OpenPauseMenu();
    EXPECT_EQ(answerer.shown, (Names{kPauseMenu, kExitPopup, kPauseMenu, kRestartQuestion}));
    // A popup opened from the menu sits over two shades and the menu over one. The count starts
    // again at 1 once the layer has emptied.
    EXPECT_EQ(answerer.shades, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(GameScreenTest, TheRestartQuestionNamesItsTextsAndDefaultsToNo) {
    WaitUntilActive();
    std::optional<kol::MessageDescription> asked;
    AnswerCommand("Restart");
    Answer([&](kol::TModalScreen& popup) {
        // The reference dynamic_cast throws if the popup is not a MessageScreen, which fails the
        // test instead of reading a wrong type.
        asked = dynamic_cast<kol::MessageScreen&>(popup).GetMessage();
        popup.CloseWithResult(kYes);
    });
    OpenPauseMenu();
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->header, "Question");
    EXPECT_EQ(asked->message, "Start again?");
    EXPECT_EQ(asked->buttons, (std::vector<int32_t>{kol::kMessageButtonYes, kol::kMessageButtonNo}));
    EXPECT_EQ(asked->defaultButton, kol::kMessageButtonNo);
    EXPECT_EQ(asked->sound, "");
}

TEST_F(GameScreenTest, EscapeAsksToLeaveAndEscapeOnTheQuestionReturnsToTheLevel) {
    WaitUntilActive();
    // Presses Escape while the exit popup is up. If the popup is still shown afterwards, it is
    // closed with an empty result so the frame can return.
    Answer([this](kol::TModalScreen& popup) {
        keyboard.PressKey(kol::kKeyEscape, false);
        keyboard.ReleaseAllKeys();
        if (popup.IsShown()) {
            ADD_FAILURE() << "Escape did not close the exit popup.";
            popup.CloseWithResult({});
        }
    });
    // Escape on the level opens the exit popup directly, with no pause menu before it.
    PressKeys({kol::kKeyEscape});
    EXPECT_EQ(answerer.shown, Names{kExitPopup});
    EXPECT_EQ(screen->GetResultCode(), kGameScreenNothingChosen);
    EXPECT_TRUE(screen->IsShown());

    // The second Escape's popup answers CloseProgram, so the screen leaves with the close-program
    // code and the context stops.
    AnswerCommand("CloseProgram");
    PressKeys({kol::kKeyEscape});
    EXPECT_EQ(screen->GetResultCode(), kGameScreenCloseProgram);
    EXPECT_FALSE(Context().IsRunning());
}

TEST_F(GameScreenTest, TheHostsMainMenuRequestLeavesAndAShowClearsTheCode) {
    WaitUntilActive();
    kol::Window& window = *Context().GetWindow();
    // Any notification other than kCloseNotification leaves the screen as it is.
    window.Fire(&kol::WindowEventSink::OnHostNotification, &window, std::string("SOMETHING_ELSE"));
    EXPECT_TRUE(screen->IsShown());
    window.Fire(&kol::WindowEventSink::OnHostNotification, &window,
                std::string(kol::TModalScreen::kCloseNotification));
    EXPECT_EQ(screen->GetResultCode(), kGameScreenMainMenu);
    EXPECT_FALSE(screen->IsShown());

    // Showing the screen again clears the code left by the earlier close request.
    screen->Show(0);
    EXPECT_EQ(screen->GetResultCode(), kGameScreenNothingChosen);
}

// A screen that is gone no longer hears the window.
TEST_F(GameScreenTest, AScreenLeavesTheWindowWhenItGoes) {
    // A second screen is built and released at once. The notification fired afterwards must still
    // reach the bed's screen unhindered by the released one.
    auto other = kol::MakeRef<TestGameScreen>("test/Screens/Game", manager, shell, bed.GetStatePtr(), 0,
                                              kol::ProgressInfo());
    other.Reset();
    kol::Window& window = *Context().GetWindow();
    window.Fire(&kol::WindowEventSink::OnHostNotification, &window,
                std::string(kol::TModalScreen::kCloseNotification));
    EXPECT_EQ(screen->GetResultCode(), kGameScreenMainMenu);
}

// A child of the composite screen that writes its drawing into the journal.
class JournalScreen : public kol::Screen {
public:
    // Holds a reference to the journal, so the vector must outlive this child; here it is the game
    // screen's own journal.
    JournalScreen(const kol::RefCounterPtr<kol::GameContext>& context, std::vector<std::string>& journal)
        : Screen(context), journal_(journal) {}
    void Render() override {
        Screen::Render();
        journal_.push_back("child");
    }

private:
    std::vector<std::string>& journal_;
};

// Writes "event" to the same journal and keeps the sender, so the test can check both order and
// identity.
class JournalSink : public GameScreenEventSink {
public:
    explicit JournalSink(std::vector<std::string>& journal) : journal_(journal) {}
    void OnGameScreenEvent(GameScreen& sender) override {
        journal_.push_back("event");
        heard = &sender;
    }

    GameScreen* heard = nullptr;

private:
    std::vector<std::string>& journal_;
};

TEST_F(GameScreenTest, AFrameDrawsTheChildrenThenTheOverlayThenTellsTheListeners) {
    screen->GetScreenList().Add(kol::MakeRef<JournalScreen>(bed.GetContextPtr(), screen->journal));
    JournalSink sink(screen->journal);
    // The subscription is scoped to the test, so the sink is unsubscribed before it goes out of
    // scope.
    const kol::EventSubscription subscription(*screen, &sink);
    // Frames run by the bed have already written to the journal.
    screen->journal.clear();
    screen->Render();
    // TestGameScreen writes "overlay" in RenderOverlay, so the overlay is drawn after the children
    // and the listeners are told last.
    EXPECT_EQ(screen->journal, (Names{"child", "overlay", "event"}));
    EXPECT_EQ(sink.heard, screen.Get());
}

TEST_F(GameScreenTest, AMissingLayoutCannotBeBuilt) {
    EXPECT_THROW(kol::MakeRef<TestGameScreen>("test/Screens/Missing", manager, shell, bed.GetStatePtr(), 0,
                                              kol::ProgressInfo()),
                 kol::Exception);
    // Without the tutorial popup's layout.
    bed.GetEnvironment().GetData().WriteGameData("xml/project.xml", "<project><Popups/></project>");
    // Without clearing the cache, the loader would keep the earlier project document.
    kol::ResourceLoader::GetInstance()->ClearCache();
    EXPECT_THROW(kol::MakeRef<TestGameScreen>("test/Screens/Game", manager, shell, bed.GetStatePtr(), 0,
                                              kol::ProgressInfo()),
                 kol::Exception);
}

// Only the "debug" switch lets the chord open the cheat input: the engine's
// other ways of allowing cheats do not count on a level.
TEST_F(GameScreenTest, TheCheatChordOpensTheInputOnlyWithTheDebugSwitch) {
    WaitUntilActive();
    struct Case {
        bool debug;
        bool cheatsInSettings;
        bool chord;
        bool shown;
    };
    const Case cases[] = {
        {true, false, true, true},
        {true, false, false, false},
        {false, false, true, false},
        {false, true, true, false},
    };
    const int64_t before = State().GetBonusAccount(0).GetAccount();
    int64_t expected = before;
    for (const Case& c : cases) {
        const std::string label = std::string(c.debug ? "debug" : "") +
                                  (c.cheatsInSettings ? " settings" : "") + (c.chord ? " chord" : "");
        // The first argument is the debug switch; the bed's destructor sets both back to false.
        kol::InitializeRuntimeEnvironment(c.debug, false);
        // The written project adds the Cheats element only for the cases that enable cheats in
        // settings.
        WriteProject(c.cheatsInSettings ? "<Cheats><Enabled>true</Enabled></Cheats>" : "");
        answerer.shown.clear();
        if (c.shown) {
            Answer([](kol::TModalScreen& popup) {
                // The text is typed in mixed case yet still pays the bonus, whereas
                // HandleCheatCommand given "QUASBIMOR" directly answers false in
                // TheCommonCheatCommands.
                dynamic_cast<kol::TextInputPopup&>(popup).GetEdit().SetText("QuasBimor");
                popup.CloseWithResult({kol::ModalResult::kOk, {}});
            });
            // Matches the 450 gain that TheCommonCheatCommands expects from the same command.
            expected += 5 * 90;
        }
        // The chord's last key is the key pressed while the others are held.
        PressKeys(
            c.chord ? std::vector<kol::EngineKeyCode>(std::begin(kCheatChordKeys), std::end(kCheatChordKeys))
                    : std::vector<kol::EngineKeyCode>{kol::kKeyControl, kCheatChordKeyC, kol::kKeySpace});
        EXPECT_EQ(answerer.shown, c.shown ? Names{"cheat input"} : Names{}) << label;
        EXPECT_EQ(State().GetBonusAccount(0).GetAccount(), expected) << label;
    }
}

TEST_F(GameScreenTest, TheCommonCheatCommands) {
    struct Case {
        const char* command;
        bool answer;
        int64_t adventureGain;
    };
    // Matching is exact: upper case, a trailing space and an empty string all fail. "dargelunot"
    // answers false yet acts, as TheFrameRateCommandShowsTheRate shows.
    const Case cases[] = {
        {"quasbimor", true, 450}, {"dargelunot", false, 0}, {"QUASBIMOR", false, 0},
        {"quasbimor ", false, 0}, {"", false, 0},           {"zubokatfel", false, 0},
    };
    BonusAccountState& adventure = State().GetBonusAccount(0);
    BonusAccountState& tournament = State().GetBonusAccount(1);
    for (const Case& c : cases) {
        const int64_t adventureBefore = adventure.GetAccount();
        const int64_t tournamentBefore = tournament.GetAccount();
        EXPECT_EQ(screen->HandleCheatCommand(c.command), c.answer) << c.command;
        EXPECT_EQ(adventure.GetAccount() - adventureBefore, c.adventureGain) << c.command;
        // The screen was built with mode 0, so the tournament account, index 1, must never move.
        EXPECT_EQ(tournament.GetAccount(), tournamentBefore) << c.command;
    }
}

TEST_F(GameScreenTest, TheBonusCommandFillsTheAccountOfTheScreensMode) {
    // Built with mode 1, so the bonus lands in account 1: 1000 + 450 = 1450.
    const auto tournamentScreen = kol::MakeRef<TestGameScreen>("test/Screens/Game", manager, shell,
                                                               bed.GetStatePtr(), 1, kol::ProgressInfo());
    State().GetBonusAccount(1).SetAccount(1000);
    const int64_t adventureBefore = State().GetBonusAccount(0).GetAccount();
    EXPECT_TRUE(tournamentScreen->HandleCheatCommand("quasbimor"));
    EXPECT_EQ(State().GetBonusAccount(1).GetAccount(), 1450);
    EXPECT_EQ(State().GetBonusAccount(0).GetAccount(), adventureBefore);
}

// A loaded account may lie anywhere in the 64-bit range: the bonus stops at
// its top instead of wrapping round to a debt.
TEST_F(GameScreenTest, TheBonusCommandStopsAtTheLargestBalance) {
    struct Case {
        int64_t before;
        int64_t after;
    };
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    // The first case reaches the top exactly, and the second would pass it by one and stops there.
    // At the top the balance stays put, and the lowest balance still gains the full 450.
    const Case cases[] = {
        {kLargest - 450, kLargest},
        {kLargest - 449, kLargest},
        {kLargest, kLargest},
        {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min() + 450},
    };
    BonusAccountState& account = State().GetBonusAccount(0);
    for (const Case& c : cases) {
        account.SetAccount(c.before);
        EXPECT_TRUE(screen->HandleCheatCommand("quasbimor")) << c.before;
        EXPECT_EQ(account.GetAccount(), c.after) << c.before;
    }
}

TEST_F(GameScreenTest, TheFrameRateCommandShowsTheRate) {
    ASSERT_NE(manager->GetCursorLayer(), nullptr);
    EXPECT_EQ(manager->GetCursorLayer()->GetFrameRateText(), nullptr);
    EXPECT_FALSE(screen->HandleCheatCommand("dargelunot"));
    EXPECT_NE(manager->GetCursorLayer()->GetFrameRateText(), nullptr);
}

#ifndef NDEBUG
TEST_F(GameScreenTest, TheCrashCommandEndsTheProgramAbnormally) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the dying test in a freshly started child process. The case exists
    // only in builds where NDEBUG is undefined.
    EXPECT_DEATH(screen->HandleCheatCommand("vetiq"), "");
}
#endif

// The play period ends when the screen comes back more than an hour after it
// went; the time of going stays for the next return.
TEST_F(GameScreenTest, AnHourAwayEndsThePlayPeriod) {
    struct Case {
        int64_t away;
        bool ended;
    };
    // Exactly 3600 s does not end the period, but 3601 s does. A negative gap, a clock set back,
    // never ends it. The gaps add up from case to case, because the clock is never reset.
    const Case cases[] = {{3600, false}, {3601, true}, {0, false}, {86400, true}, {-7200, false}};
    GameStateStatistics& statistics = State().GetStatistics();
    clock.calendarTime = 1'700'000'000;
    WaitUntilActive();
    for (const Case& c : cases) {
        // Each case starts a fresh 25-second period, so a period time of 0 or 25 shows whether the
        // return ended it.
        statistics.EndPlayPeriod();
        statistics.AddPlayTime(25.0f);
        const float lastBefore = statistics.GetValues().lastPlayTime;
        screen->SetActive(false);
        EXPECT_EQ(screen->GetDeactivationTime(), clock.calendarTime);
        clock.calendarTime += c.away;
        screen->SetActive(true);
        EXPECT_EQ(statistics.GetPeriodTime(), c.ended ? 0.0f : 25.0f) << c.away;
        // An ended period moves its 25 s into lastPlayTime; an unended one leaves lastPlayTime
        // unchanged.
        EXPECT_EQ(statistics.GetValues().lastPlayTime, c.ended ? 25.0f : lastBefore) << c.away;
    }
}

TEST_F(GameScreenTest, TheFirstActivationEndsNoPeriod) {
    clock.calendarTime = 1'700'000'000;
    State().GetStatistics().AddPlayTime(25.0f);
    WaitUntilActive();
    // Never deactivated, so the time is 0. Measured from 0, the clock's 1.7e9 s would be far over
    // an hour, yet the period is kept, so a time of 0 counts as never gone.
    EXPECT_EQ(screen->GetDeactivationTime(), 0);
    EXPECT_EQ(State().GetStatistics().GetPeriodTime(), 25.0f);
}

}  // namespace
}  // namespace Ombrion::testing
