#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// The Octopus tool (zen mode): destroys symbols of the target's colour all
// over the board, a random half of them (rounded down), or all of them when
// upgraded. It strikes as it is made; its first update ends it.
//
// Sound: "tool_2_zen_normal" or "tool_2_zen_upgrade" when it strikes.
class ToolOctopusDrawer : public CellDrawer {
public:
    static constexpr int kFieldLayer = 7;

    // Null, doing nothing, when the cell is no tool target. The target's
    // colour alone on the board gives the normal tool nothing to destroy: it
    // still runs.
    static kol::RefCounterPtr<ToolOctopusDrawer> Create(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                        bool upgraded, const CellPosition& cell);

    bool Update(float /*dt*/) override { return false; }

    // The cells struck, in the order they were struck.
    const std::vector<CellPosition>& GetTargets() const { return targets_; }

private:
    ToolOctopusDrawer(const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded,
                      std::vector<CellPosition> targets);

    std::vector<CellPosition> targets_;
};

}  // namespace Ombrion
