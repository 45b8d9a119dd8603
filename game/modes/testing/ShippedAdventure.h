#pragma once

#include "game/state/GameState.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {

// Marks every how-to-play popup of the level screens as seen: none of them
// then runs a modal loop of its own over a level screen.
void MarkEveryTutorialShown(GameState& state);

// Gives the bed a game state over the shipped tuning and levels, on the first
// level of the adventure, for a player who has seen every how-to-play popup.
// The
// engine's generator is seeded with 1 first, so that every run draws the
// same board.
void StartShippedFirstLevel(ShippedPanelBed& bed);

}  // namespace Ombrion::testing
