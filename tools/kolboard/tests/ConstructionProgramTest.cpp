#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tools/kolboard/tests/BoardProgram.h"
#include "tools/kolboard/tests/ModeProgramTest.h"

// kolboard's construction started as a developer starts it, for a test player
// who holds stones and the first building's blueprint, and played through its
// window under an X server of the test's own as a player plays it. The
// construction is the player's own progress, so a second start in the same
// installation finds what the first one built.
namespace Ombrion::testing {
namespace {

constexpr const char* kStoryPopup = "project/Popups/Story";
constexpr const char* kBuildings = "The construction's buildings: ";
constexpr const char* kRunFinished = "Game safe run finished.";
constexpr const char* kStones = "30";
// The first building: build 1 stone, upgrade 2; its benefit is the first tool.
constexpr int kStonesLeft = 27;

LayoutPoint ReadPoint(const std::string& log, const std::string& lead) {
    const std::vector<std::string> ends = FindLineEnds(log, lead);
    EXPECT_FALSE(ends.empty()) << lead;
    static const std::regex point("^\\(([-0-9]+), ([-0-9]+)\\)");
    std::smatch parts;
    if (ends.empty() || !std::regex_search(ends.back(), parts, point)) {
        ADD_FAILURE() << "No point after \"" << lead << "\"";
        return {};
    }
    return {std::stof(parts[1].str()), std::stof(parts[2].str())};
}

class KolboardConstruction : public ModeProgramTest {
protected:
    ProgramProcess StartIn(const std::vector<std::string>& options) const {
        std::vector<std::string> args = {"--construction"};
        args.insert(args.end(), options.begin(), options.end());
        return ProgramProcess(installation_.GetProgramPath(), args);
    }

    // The log is the started program's once it tells the construction and no end of a run.
    void WaitForNewRun() const {
        WaitFor("The log of a new run", GetStepTimeout(), [&] {
            const std::string log = Log();
            return CountOccurrences(log, "Showing the construction with") == 1 &&
                   CountOccurrences(log, kRunFinished) == 0;
        });
    }

    std::string LastBuildings() const {
        const std::vector<std::string> lines = FindLineEnds(Log(), kBuildings);
        return lines.empty() ? std::string() : lines.back();
    }

    void WaitForBuildings(const std::string& states) const {
        WaitFor("The buildings " + states, GetStepTimeout(), [&] { return LastBuildings() == states; });
    }

    // Clicks the popups that have come so far away: the story popup closes on a
    // click inside, the how-to-play popup on any click.
    void DismissPopups(const BoardWindow& window) {
        for (const char* popup : {kStoryPopup, kTutorialPopup}) {
            while (Count(Shown(popup)) > Count(Closes(popup))) {
                const int closes = Count(Closes(popup));
                Click(window, kQuietX, kQuietY);
                WaitForLog(Closes(popup), closes + 1);
            }
        }
    }

    // Clicks the side panel's button once the panel has slid in, answering the
    // popups that come meanwhile.
    void ClickPanelButton(const BoardWindow& window, const std::string& panel, const std::string& button) {
        const std::string lead = "The side panel " + panel + " shows its button " + button + " at ";
        WaitFor(lead, GetStepTimeout(), [&] {
            DismissPopups(window);
            return Count(lead) > 0;
        });
        const LayoutPoint point = ReadPoint(Log(), lead);
        Click(window, point.x, point.y);
    }

    void ClickButton(const BoardWindow& window, const std::string& button) {
        const std::string lead = "The button " + button + " stands at ";
        WaitForLog(lead);
        const LayoutPoint point = ReadPoint(Log(), lead);
        Click(window, point.x, point.y);
    }

    // A point of the map that no building, panel or button covers.
    static constexpr float kQuietX = 600.0f;
    static constexpr float kQuietY = 60.0f;
};

// The test player builds the first building and upgrades it by clicks; a
// restart in the same installation shows it complete, the stones paid and the
// first tool at the upgraded level, and the second building unlocked.
TEST_F(KolboardConstruction, ABuildingBuiltAndUpgradedByClicksStaysAfterARestart) {
    if (!serverReady_) {
        return;
    }
    {
        ProgramProcess program = StartIn({"--stones", kStones, "--blueprints"});
        WaitForNewRun();
        WaitForBuildings("2 0 0 0 0 0 0");
        const BoardWindow window = OpenWindow();
        WaitForLog(Shown(kStoryPopup));
        DismissPopups(window);

        const LayoutPoint building = ReadPoint(Log(), "Building 1 stands at ");
        Click(window, building.x, building.y);
        ClickPanelButton(window, "BuildPanel", "Build");
        WaitForBuildings("3 1 0 0 0 0 0");
        // The second building's unlock is shown once the first has risen.
        WaitForLog(Shown(kTutorialPopup));
        DismissPopups(window);
        ClickPanelButton(window, "UpgradePanel", "Upgrade");
        WaitForBuildings("4 1 0 0 0 0 0");

        DismissPopups(window);
        ClickButton(window, "Zoom");
        ClickButton(window, "Menu");
        EXPECT_EQ(program.WaitForExit(GetStepTimeout()), 0);
        EXPECT_EQ(Count("The construction screen closed with Menu."), 1);
        EXPECT_EQ(Count(kRunFinished), 1);
    }

    ProgramProcess program = StartIn({});
    WaitForNewRun();
    WaitForBuildings("4 1 0 0 0 0 0");
    EXPECT_EQ(Count("Showing the construction with " + std::to_string(kStonesLeft) +
                    " building stones and the tools at the levels 2 0 0 0 0 0 0 0 0."),
              1)
        << Log();
    const BoardWindow window = OpenWindow();
    DismissPopups(window);
    ClickButton(window, "Menu");
    EXPECT_EQ(program.WaitForExit(GetStepTimeout()), 0);
    EXPECT_EQ(Count(kRunFinished), 1);
}

}  // namespace
}  // namespace Ombrion::testing
