#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/rules/CellPosition.h"
#include "game/shell/testing/BoardPlacement.h"
#include "game/shell/testing/LoggedBoard.h"
#include "host/win/testing/ChildProcess.h"
#include "tools/kolboard/tests/BoardProgram.h"

namespace Ombrion::testing {

// kolboard playing a mode's screen under an X server of the test's own, in a
// fresh installation, driven as a player drives it: through the window, with
// the log telling the board and what happens.
class ModeProgramTest : public ::testing::Test {
protected:
    void SetUp() override { serverReady_ = server_.Start("1024x768"); }

    std::string Log() const { return installation_.ReadLog(); }
    int Count(const std::string& text) const { return CountOccurrences(Log(), text); }
    void WaitForLog(const std::string& line, int count = 1) const;

    // The window once the first board lies on the screen, with its placement.
    BoardWindow WaitForWindow();
    // The window, with its size for ToWindow.
    BoardWindow OpenWindow();
    // A point of the screen's layout in the window.
    std::pair<int, int> ToWindow(float x, float y) const;
    std::pair<int, int> CellCentre(const CellPosition& cell) const;
    void Click(const BoardWindow& window, float x, float y) const;
    void Drag(const BoardWindow& window, const CellPositionPair& move) const;

    // Clicks a how-to-play popup away, on the side panel off the board, where
    // a click that finds the popup gone does nothing, and waits until it closes.
    void DismissTutorial(const BoardWindow& window, int closesBefore) const;
    // Answers the how-to-play popups shown so far; true when there was one.
    bool DismissNewTutorials(const BoardWindow& window, int& tutorialsSeen) const;
    // Waits for the log's line, answering the how-to-play popups that come meanwhile.
    void WaitForLogAnsweringTutorials(const BoardWindow& window, int& tutorialsSeen,
                                      const std::string& line) const;
    // Plays the level's boards (BoardPlayer), answering the how-to-play popups,
    // until the log tells the solved line.
    void PlayUntilSolved(const BoardWindow& window, int& tutorialsSeen, const std::string& solved);

    host::win::testing::PrivateXServer server_;
    bool serverReady_ = false;
    BoardInstallation installation_;
    BoardPlacement placement_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
};

}  // namespace Ombrion::testing
