#pragma once

#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {

// Gives the bed a game state over the shipped tuning and levels, on the first
// level of the adventure, for a player who has seen every how-to-play popup
// (each would run a modal loop of its own over the level screen). The
// engine's generator is seeded with 1 first, so that every run draws the
// same board.
void StartShippedFirstLevel(ShippedPanelBed& bed);

}  // namespace Ombrion::testing
