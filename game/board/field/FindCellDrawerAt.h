#pragma once

#include "engine/core/base/RefCounter.h"
#include "game/board/field/FieldDrawer.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// The first drawer of the layer that holds drawers of type T (T::kFieldLayer)
// that stands at the position and is a T; false, out untouched, when none is.
template <typename T>
bool FindCellDrawerAt(const FieldDrawer& field, const CellPosition& position, kol::RefCounterPtr<T>& out) {
    for (const kol::RefCounterPtr<CellDrawer>& drawer : field.GetLayer(T::kFieldLayer)) {
        if (drawer->GetCellPosition() != position) {
            continue;
        }
        if (T* found = dynamic_cast<T*>(drawer.Get())) {
            out = kol::RefCounterPtr<T>(found);
            return true;
        }
    }
    return false;
}

}  // namespace Ombrion
