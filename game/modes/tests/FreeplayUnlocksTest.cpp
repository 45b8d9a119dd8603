// Which levels play the freeplay chooser's unlock animation, and when.
#include "game/modes/FreeplayUnlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ombrion {
namespace {

// "level:delay" with a "*" for a burst.
std::vector<std::string> Describe(const std::vector<FreeplayUnlockPlan>& plans) {
    std::vector<std::string> lines;
    for (const FreeplayUnlockPlan& plan : plans) {
        lines.push_back(std::to_string(plan.level) + ":" +
                        std::to_string(static_cast<int>(plan.delay * 10.0f)) + (plan.withBurst ? "*" : ""));
    }
    return lines;
}

TEST(FreeplayUnlocks, PlansTheLevelsOpenedSinceTheLastShow) {
    const struct {
        const char* what;
        int32_t shown;
        int32_t available;
        int32_t position;
        std::vector<std::string> expected;
    } cases[] = {
        {"nothing new", 4, 4, 0, {}},
        {"a new player", -1, -1, 0, {}},
        {"the first level", -1, 0, 0, {"0:0*"}},
        {"three in view stagger", 2, 5, 0, {"3:0*", "4:2*", "5:4*"}},
        // Levels 0, 3 and 6 of column 0 lie two columns left of position 2:
        // left out; column 1 just left of it plays without a burst.
        {"left of the view", -1, 7, 2, {"1:0", "2:0*", "4:2", "5:2*", "7:4"}},
        {"right of the view", 10, 12, 0, {"11:0*", "12:2*"}},
        // A damaged save beyond the levels plans only the levels there are.
        {"beyond the last level", 43, 1000000, 14, {"44:0*"}},
        {"shown beyond available", 9, 4, 0, {}},
    };
    const FreeplayGrid grid(45, 3, 3);
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(PlanFreeplayUnlocks(c.shown, c.available, grid, c.position, 0.2f)), c.expected)
            << c.what;
    }
}

}  // namespace
}  // namespace Ombrion
