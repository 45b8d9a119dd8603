#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/rules/CellPosition.h"
#include "game/shell/testing/LoggedBoard.h"
#include "host/win/testing/ChildProcess.h"
#include "tests/integration/GameProgram.h"

// The game started with its debug switch, under which its log tells the play:
// where the board lies and what it holds, which popups come and go, the
// levels, and what the construction shows. The fixture drives the game as a
// player does, from the points the layouts and the log give.
namespace Ombrion::testing {

namespace fs = std::filesystem;

// Points of the layouts, which the window shows scaled to its size.
struct LayoutPoint {
    float x;
    float y;
};
// The main menu's Adventure button (framework/Screens/MainMenu).
constexpr LayoutPoint kAdventureButton{512.0f, 298.0f};
// "OK" of the new player's popup, left of its centre.
constexpr LayoutPoint kNewPlayerOk{402.0f, 469.0f};
// "Zen" of the play-mode question (project/Popups/TimedMode).
constexpr LayoutPoint kZenButton{650.0f, 523.0f};
// The main menu's Exit button and the Yes of its question.
constexpr LayoutPoint kExitButton{894.0f, 709.0f};
constexpr LayoutPoint kExitYes{402.0f, 435.0f};
// A point of a story popup, which any click closes.
constexpr LayoutPoint kStoryPoint{512.0f, 384.0f};
// "Continue" of project/Popups/AdventureLevelSolved (560 x 460, centred; the
// button at center+110, bottom-50).
constexpr LayoutPoint kSolvedContinue{622.0f, 564.0f};
// A point of the adventure's side panel, off the board, where a click closes a
// how-to-play popup and does nothing else.
constexpr LayoutPoint kOffBoard{60.0f, 60.0f};
constexpr float kLayoutWidth = 1024.0f;
constexpr float kLayoutHeight = 768.0f;
// More moves than the first level takes, however its symbols fall.
constexpr int kMaxMoves = 80;

constexpr const char* kNewPlayerPopup = "framework/Popups/NewPlayer";
constexpr const char* kTimedModePopup = "project/Popups/TimedMode";
constexpr const char* kStoryPopup = "project/Popups/Story";
constexpr const char* kSolvedPopup = "project/Popups/AdventureLevelSolved";
constexpr const char* kSolved = "Level 1 is solved.";

inline std::string Stones(int count) {
    return "The player holds " + std::to_string(count) + " building stones.";
}

class PlayRun : public ::testing::Test {
protected:
    PlayRun() : installation_(Renderer::Software) {}

    void SetUp() override { serverReady_ = server_.Start("1024x768"); }

    std::string Log() const { return installation_.ReadLog(); }
    int Count(const std::string& text) const { return CountOccurrences(Log(), text); }
    void WaitForLog(const std::string& line, int count = 1) const {
        WaitFor("The log's line \"" + line + "\" (" + std::to_string(count) + " times)", GetStepTimeout(),
                [&] { return Count(line) >= count; });
    }

    // The game started with the debug switch, up to its menu; the window's size is read for ToWindow.
    void StartToMenu(const ProgramProcess& game) {
        // The window is looked for once the game runs.
        window_.emplace();
        testing::StartToMenu(installation_, game, *window_);
        const kol::testing::Picture picture = window_->Capture();
        windowWidth_ = static_cast<float>(picture.width);
        windowHeight_ = static_cast<float>(picture.height);
    }

    std::pair<int, int> ToWindow(float x, float y) const {
        return {static_cast<int>(x * windowWidth_ / kLayoutWidth),
                static_cast<int>(y * windowHeight_ / kLayoutHeight)};
    }
    void Click(LayoutPoint point) const {
        const std::pair<int, int> at = ToWindow(point.x, point.y);
        window_->Click(at.first, at.second);
    }

    // The point of the screen's layout where the log last said the construction's button stands.
    LayoutPoint FindConstructionButton(const std::string& name) const {
        const std::vector<std::string> ends = FindLineEnds(Log(), "The button " + name + " stands at (");
        EXPECT_FALSE(ends.empty()) << "The log tells no button " << name;
        if (ends.empty()) {
            return {};
        }
        static const std::regex point("(-?[0-9]+), (-?[0-9]+)\\) of the screen's layout\\.");
        std::smatch parts;
        EXPECT_TRUE(std::regex_match(ends.back(), parts, point)) << ends.back();
        return {std::stof(parts[1].str()), std::stof(parts[2].str())};
    }

    // Clicks away each popup of the layout shown and not yet closed, at the
    // point, waiting for each to close; true when there was one.
    bool ClosePopups(const std::string& popup, LayoutPoint point) const {
        bool closed = false;
        for (int closes = Count(Closes(popup)); Count(Shown(popup)) > closes; ++closes) {
            Click(point);
            WaitForLog(Closes(popup), closes + 1);
            closed = true;
        }
        return closed;
    }

    // Waits for the log's line, closing the stories and the how-to-play
    // popups that come meanwhile.
    void WaitAnsweringPopups(const std::string& line, int count = 1) const {
        WaitFor("The log's line \"" + line + "\" (" + std::to_string(count) + " times)", GetStepTimeout(),
                [&] {
                    ClosePopups(kStoryPopup, kStoryPoint);
                    ClosePopups(kTutorialPopup, kOffBoard);
                    return Count(line) >= count;
                });
    }

    // Reads where the level's board lies from the log.
    void ReadPlacement() {
        static const std::regex placement(
            "The board's grid starts at \\(([-0-9.]+), ([-0-9.]+)\\) of the screen, in cells of ([0-9.]+) x "
            "([0-9.]+)\\.");
        const std::vector<std::string> lines = FindLineEnds(Log(), "The board's grid starts at");
        ASSERT_FALSE(lines.empty());
        const std::string line = "The board's grid starts at" + lines.back();
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(line, parts, placement)) << line;
        left_ = std::stof(parts[1].str());
        top_ = std::stof(parts[2].str());
        cellWidth_ = std::stof(parts[3].str());
        cellHeight_ = std::stof(parts[4].str());
    }

    std::pair<int, int> CellCentre(const CellPosition& cell) const {
        return ToWindow(left_ + (static_cast<float>(cell.x) + 0.5f) * cellWidth_,
                        top_ + (static_cast<float>(cell.y) + 0.5f) * cellHeight_);
    }

    // Plays until the log says the level is solved: each board the log tells
    // gets the move that brings the level nearest its end.
    void PlayUntilSolved() const {
        Play([&](int moves) {
            EXPECT_LT(moves, kMaxMoves)
                << "The level is not solved after " << kMaxMoves
                << " moves; the last board: " << FindLineEnds(Log(), kBoardHolds).back();
            return Count(kSolved) > 0 || moves >= kMaxMoves;
        });
    }

    // Presses the point until the log's line comes the count of times: a
    // press while the main menu opens only hurries its opening. Each press is
    // given a few seconds to answer, so that a loaded machine's slow answer
    // does not bring a second press onto the next screen.
    void PressUntil(LayoutPoint point, const std::string& line, int count = 1) const {
        const auto arrived = [&] { return Count(line) >= count; };
        WaitFor("The log's line \"" + line + "\" (" + std::to_string(count) + " times)", GetStepTimeout(),
                [&] {
                    if (arrived()) {
                        return true;
                    }
                    Click(point);
                    return WaitUntil(std::chrono::seconds(3), arrived);
                });
    }
    // The construction's Play, pressed until the log says the level starts:
    // a story or a how-to-play popup that opens as the map settles takes a
    // press, and is clicked away meanwhile.
    void PlayFromConstruction(const std::string& starts) const {
        WaitFor("The log's line \"" + starts + "\"", GetStepTimeout(), [&] {
            ClosePopups(kStoryPopup, kStoryPoint);
            ClosePopups(kTutorialPopup, kOffBoard);
            if (Count(starts) > 0) {
                return true;
            }
            Click(FindConstructionButton("Play"));
            return WaitUntil(std::chrono::seconds(3), [&] { return Count(starts) > 0; });
        });
    }

    // The main menu's button, pressed until the menu closes.
    void ChooseInMenu(LayoutPoint button) const {
        const std::string closes = Closes("framework/Screens/MainMenu");
        PressUntil(button, closes, Count(closes) + 1);
    }

    // Exit on the main menu, then Yes.
    void ExitThroughMenu(ProgramProcess& game) const {
        PressUntil(kExitButton, Shown("framework/Popups/Message"));
        Click(kExitYes);
        EXPECT_EQ(game.WaitForExit(GetStepTimeout()), 0);
        EXPECT_EQ(Count("Game safe run finished."), 1);
    }

    // The new player's popup, which a first mode asks for, answered with the name.
    void NameNewPlayer(const std::string& name) const {
        WaitForLog(Shown(kNewPlayerPopup));
        window_->PressKey("BackSpace", 12);
        window_->Type(name);
        Click(kNewPlayerOk);
    }

    // The first level of a new player's adventure in zen play, from the menu
    // through the construction's Play, with the board's placement read.
    void StartFirstZenLevel(const std::string& name) {
        ChooseInMenu(kAdventureButton);
        NameNewPlayer(name);
        WaitForLog(Shown(kTimedModePopup));
        Click(kZenButton);
        WaitAnsweringPopups("The button Play stands at");
        WaitAnsweringPopups(Closes(kStoryPopup));
        PlayFromConstruction("Level 1 starts without a time limit.");
        ReadPlacement();
    }

    // From the solved popup of the first level: Continue, the construction
    // with the level's stone and its story, then the construction's Menu.
    void ContinueToTheMenuWithTheFirstStone() const {
        Click(kSolvedContinue);
        WaitAnsweringPopups(Stones(1));
        WaitAnsweringPopups("The button Menu stands at", 2);
        // The story of the first stone comes once the map has settled.
        WaitAnsweringPopups(Closes(kStoryPopup), 2);
        Click(FindConstructionButton("Menu"));
        WaitForLog("Showing the menu.", 2);
    }

    // The first run's log goes aside, so that every line read after it is the next run's.
    void SetLogAside(const std::string& name) const {
        const fs::path logs = fs::path(installation_.GetUserFolder()) / "ProgramLog";
        fs::rename(logs / "Current", logs / name);
    }

    // Drags a move on each new board the log tells until done answers true
    // for the moves made. A how-to-play popup that came in the middle of a
    // move may have taken its press, so the board is played again once it
    // has closed.
    template <typename Done>
    void Play(const Done& done) const {
        int boardsPlayed = Count(kBoardHolds) - 1;
        for (int moves = 0; !done(moves);) {
            WaitFor("A new board, a popup or the solved level", GetStepTimeout(), [&] {
                return Count(kBoardHolds) > boardsPlayed ||
                       Count(Shown(kTutorialPopup)) > Count(Closes(kTutorialPopup)) || Count(kSolved) > 0;
            });
            if (ClosePopups(kTutorialPopup, kOffBoard)) {
                boardsPlayed = std::max(0, Count(kBoardHolds) - 1);
                continue;
            }
            const std::vector<std::string> boards = FindLineEnds(Log(), kBoardHolds);
            if (Count(kSolved) > 0 || static_cast<int>(boards.size()) <= boardsPlayed) {
                continue;
            }
            boardsPlayed = static_cast<int>(boards.size());
            const std::optional<CellPositionPair> move = LoggedBoard::Parse(boards.back()).ChooseMove();
            ASSERT_TRUE(move) << "No move on the board " << boards.back();
            const std::pair<int, int> from = CellCentre(move->from);
            const std::pair<int, int> to = CellCentre(move->to);
            window_->DragWithoutWaiting(from.first, from.second, to.first, to.second);
            ++moves;
        }
    }

    host::win::testing::PrivateXServer server_;
    bool serverReady_ = false;
    GameInstallation installation_;
    std::optional<GameWindow> window_;
    float windowWidth_ = kLayoutWidth;
    float windowHeight_ = kLayoutHeight;
    float left_ = 0.0f;
    float top_ = 0.0f;
    float cellWidth_ = 0.0f;
    float cellHeight_ = 0.0f;
};

}  // namespace Ombrion::testing
