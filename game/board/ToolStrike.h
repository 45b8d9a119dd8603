#pragma once

#include <string>

#include "game/rules/CellPosition.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

// A cell a tool may strike: a real cell of the grid that nothing holds, with
// a symbol other than nothing and the stone 403.
bool IsToolTarget(const Field& field, const CellPosition& position);

// When the position is a target: destroys its symbol and collects a building
// stone there, with the settle guard up so that the board does not settle in
// the middle of the strike. False, changing nothing, for any other position.
bool StrikeToolTarget(MatchLogic& logic, const CellPosition& position);

// The tool's sound event: the prefix followed by "upgrade" or "normal".
std::string ToolSoundName(const std::string& prefix, bool upgraded);

}  // namespace Ombrion
