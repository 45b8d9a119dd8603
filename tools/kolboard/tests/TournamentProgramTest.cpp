#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kolboard/tests/BoardProgram.h"
#include "tools/kolboard/tests/ModeProgramTest.h"
#include "tools/kolboard/tests/TestBoard.h"

// kolboard's tournament started as a developer starts it, on the tests' one-tile
// board as every level, and played through its window under an X server of
// the test's own as a player plays it. The tournament's progress is the
// player's, so a second start in the same installation finds the first run's
// score among the records.
namespace Ombrion::testing {
namespace {

constexpr const char* kEndPopup = "project/Popups/TournamentEnd";
constexpr const char* kRecordsScreen = "project/Screens/Records";
constexpr const char* kEndScore = "The end popup shows the score ";
constexpr const char* kRecordsList = "The records screen lists: ";
constexpr const char* kRunFinished = "Game safe run finished.";
// The buttons of the shipped end popup project/Popups/TournamentEnd, 560 x
// 540 centred on the 1024 x 768 layout (left 232, top 114, bottom 654):
// "Menu" at center-110, bottom-50 and "Records" at center, bottom-110.
constexpr float kMenuX = 402.0f;
constexpr float kMenuY = 604.0f;
constexpr float kRecordsX = 512.0f;
constexpr float kRecordsY = 544.0f;
// Every level's time limit in the first run: a move or two win the first
// level well inside it on a loaded machine (the clock stands while a
// how-to-play popup shows), and the second level's time runs out in it.
constexpr int kRunSeconds = 12;
// The second run's limit: its time only has to run out.
constexpr int kShortRunSeconds = 2;

std::string GetTournamentBoardPath() {
    return GetTestDataPath("tournament_board.xml");
}

std::string LevelStarts(int level, int seconds) {
    return "Tournament level " + std::to_string(level) + " starts with a time limit of " +
           std::to_string(seconds) + " s.";
}

std::string ClosedWith(int code) {
    return "The tournament screen closed with the code " + std::to_string(code) + ".";
}

// The number a shown score stands for, its digit group separators left out:
// "1,230" is 1230; -1 for a text without a digit.
int64_t ReadShownScore(const std::string& shown) {
    std::string digits;
    for (const char c : shown) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits.empty() ? -1 : std::stoll(digits);
}

class KolboardTournament : public ModeProgramTest {
protected:
    ProgramProcess Start(int seconds) const {
        return ProgramProcess(installation_.GetProgramPath(),
                              {"--tournament", "--time", std::to_string(seconds), "--seed",
                               std::to_string(kTestSeed), GetTournamentBoardPath()});
    }

    // The log is the started program's once it tells the tournament and no end of a run.
    void WaitForNewRun() const {
        WaitFor("The log of a new run", GetStepTimeout(), [&] {
            const std::string log = Log();
            return CountOccurrences(log, "Showing the tournament from") == 1 &&
                   CountOccurrences(log, kRunFinished) == 0;
        });
    }

    // Waits, answering the how-to-play popups that come meanwhile, until the
    // end popup has opened, and answers the score it shows.
    std::string WaitForEndScore(const BoardWindow& window, int& tutorialsSeen) const {
        WaitForLogAnsweringTutorials(window, tutorialsSeen, Shown(kEndPopup));
        WaitForLog(kEndScore);
        const std::string line = FindLineEnds(Log(), kEndScore).back();
        return line.substr(0, line.size() - 1);
    }

    void ExpectOrderlyEnd(ProgramProcess& program, int screenCode) const {
        EXPECT_EQ(program.WaitForExit(GetStepTimeout()), 0);
        EXPECT_EQ(Count(ClosedWith(screenCode)), 1);
        EXPECT_EQ(Count(kRunFinished), 1);
    }

    // The first level is played until it is solved, the second is left alone
    // until its time is up; the end popup's "Menu" ends the program. Answers
    // the score the end popup showed.
    std::string PlayARunThatScores() {
        ProgramProcess program = Start(kRunSeconds);
        const BoardWindow window = WaitForWindow();
        int tutorialsSeen = 0;
        PlayUntilSolved(window, tutorialsSeen, "Tournament level 1 is solved.");
        if (::testing::Test::HasFatalFailure()) {
            return {};
        }
        const std::string score = WaitForEndScore(window, tutorialsSeen);
        EXPECT_EQ(Count(LevelStarts(1, kRunSeconds)), 1);
        EXPECT_EQ(Count(ClosedWith(11)), 1);
        EXPECT_EQ(Count(LevelStarts(2, kRunSeconds)), 1);
        EXPECT_EQ(Count("The time of tournament level 2 is up."), 1);
        EXPECT_EQ(Count("Tournament level 2 is solved."), 0);
        EXPECT_GT(ReadShownScore(score), 0) << score;

        Click(window, kMenuX, kMenuY);
        ExpectOrderlyEnd(program, 1);
        EXPECT_EQ(Count(Closes(kEndPopup)), 1);
        return score;
    }
};

// A run that won a level scores; a restart in the same installation begins a
// new run at the first level, whose time runs out without a score, and the
// records screen opened from its end popup lists the first run's score alone,
// first. Escape closes it and the program ends.
TEST_F(KolboardTournament, ARunsScoreIsTheRecordsFirstAfterARestartAndARunOfNoScore) {
    if (!serverReady_) {
        return;
    }
    const std::string firstScore = PlayARunThatScores();
    ASSERT_FALSE(HasFatalFailure());

    ProgramProcess program = Start(kShortRunSeconds);
    WaitForNewRun();
    const BoardWindow window = WaitForWindow();
    int tutorialsSeen = 0;
    EXPECT_EQ(WaitForEndScore(window, tutorialsSeen), "0");
    EXPECT_EQ(Count(LevelStarts(1, kShortRunSeconds)), 1);
    EXPECT_EQ(Count("The time of tournament level 1 is up."), 1);

    Click(window, kRecordsX, kRecordsY);
    WaitForLog(kRecordsList);
    const std::vector<std::string> lists = FindLineEnds(Log(), kRecordsList);
    ASSERT_EQ(lists.size(), 1u);
    const std::string& list = lists.front();
    EXPECT_TRUE(list.starts_with("1. ") && list.ends_with(" " + firstScore + ".")) << list;
    EXPECT_EQ(list.find(" / "), std::string::npos) << "More than the first run's score: " << list;
    WaitForLog(Shown(kRecordsScreen));
    window.PressKey("Escape");
    ExpectOrderlyEnd(program, 2);
    EXPECT_EQ(Count(Closes(kRecordsScreen)), 1);
}

}  // namespace
}  // namespace Ombrion::testing
