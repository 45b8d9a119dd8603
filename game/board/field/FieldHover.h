#pragma once

#include "engine/core/base/RefCounter.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

class FieldDrawContext;

// What a tool shows on the board while it is carried over it.
class FieldHover : public kol::RefCounter {
public:
    // Follows the pointer to the cell, which may lie outside the grid.
    virtual void Show(FieldDrawContext& context, const CellPosition& cell) = 0;
    // Takes back everything it showed.
    virtual void Hide(FieldDrawContext& context) = 0;
};

}  // namespace Ombrion
