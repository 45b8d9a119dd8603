#include "game/state/GameState.h"

#include <gtest/gtest.h>

#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

TEST(GameState, NamesItsToolsAndModes) {
    EXPECT_EQ(GetToolName(ToolKind::Meteor), "Meteor");
    EXPECT_EQ(GetToolName(9), "");
    EXPECT_EQ(GetModeName(GameMode::Tournament), "tournament");
    EXPECT_EQ(GetModeName(-1), "");
}

}  // namespace
}  // namespace Ombrion
