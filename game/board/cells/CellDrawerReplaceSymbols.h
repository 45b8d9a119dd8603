#pragma once

#include "engine/core/base/RefCounter.h"
#include "game/board/cells/SymbolChanges.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

// Turns every occurrence of one symbol on the board into another: the board
// changes at once, and each changed ball that has an image plays
// "bonus_swallow_disappear" while its cell is held, then the new symbol
// appears with "bonus_swallow_appear". A changed ball without an image, or
// without the animation, changes unseen and its cell is not held.
class CellDrawerReplaceSymbols : public CellDrawer {
public:
    // The layer of the field drawer that holds it.
    static constexpr int kFieldLayer = 0;

    CellDrawerReplaceSymbols(const kol::RefCounterPtr<FieldDrawContext>& context, SymbolCode oldSymbol,
                             SymbolCode newSymbol);

    // False once every change has played.
    bool Update(float dt) override;

protected:
    void StopEffects() override { changes_.ReleaseAll(); }

private:
    SymbolChanges changes_;
};

}  // namespace Ombrion
