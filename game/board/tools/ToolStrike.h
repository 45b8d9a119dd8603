#pragma once

#include <string>

#include "game/rules/CellPosition.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

// What the tools that destroy symbols on the board share: which cells they
// may hit and how a hit goes through the match rules.

// A cell a tool may hit: inside the grid, a real cell, not held, holding
// something other than nothing and the stone 403. A chained cell qualifies:
// the chain takes the hit.
bool IsToolTarget(const Field& field, const CellPosition& position);

// Hits the cell when it is a tool target: its symbol (or its chain) is
// destroyed and a building stone there is collected, with the board kept
// from settling in the middle of the strike. False when the cell was left alone.
bool StrikeToolTarget(MatchLogic& logic, const CellPosition& position);

// The sound event of a tool: the prefix followed by "upgrade" or "normal".
std::string ToolSoundName(const std::string& prefix, bool upgraded);

}  // namespace Ombrion
