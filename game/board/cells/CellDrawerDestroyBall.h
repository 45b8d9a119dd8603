#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "game/board/cells/CellDrawerRemoveBall.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

// A ball destroyed by a match, a joker or a tool: a removal whose animation
// says how the ball went, its cell held for "BallRemoveTime".
class CellDrawerDestroyBall : public CellDrawerRemoveBall {
public:
    CellDrawerDestroyBall(const kol::RefCounterPtr<CellDrawerBall>& ball,
                          const kol::RefCounterPtr<FieldDrawContext>& context, int matchSize);

    // Each joker has its own; larger matches of other symbols have grander
    // ones, except on a machine too slow for them.
    static std::string ChooseAnimation(SymbolCode symbol, int matchSize, bool slowMachine);
};

}  // namespace Ombrion
