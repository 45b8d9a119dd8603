#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

// A drawer that shows a symbol of the board; the ball animations animate its image.
class CellDrawerSymbol : public CellDrawer {
public:
    // The layer of the field drawer that holds the symbols.
    static constexpr int kFieldLayer = 4;

    using CellDrawer::CellDrawer;

    // The graphic that shows the symbol; null when it has none.
    virtual kol::RefCounterPtr<kol::CapableGraphic> GetSymbolImage() const = 0;
};

}  // namespace Ombrion
