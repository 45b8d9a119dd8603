#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TObjectList.h"

namespace kol {

// The object of the name and type in the list; throws the engine's
// "T-object was not found" error without one.
template <typename T>
RefCounterPtr<T> FindRequiredObject(const TObjectList& objects, const std::string& name) {
    RefCounterPtr<T> found;
    if (!objects.FindObject(name, found)) {
        RaiseTObjectNotFound<T>(name);
    }
    return found;
}

// The same, searched through the panels below the list too.
template <typename T>
RefCounterPtr<T> FindRequiredObjectRecursive(const TObjectList& objects, const std::string& name) {
    RefCounterPtr<T> found;
    if (!objects.FindObjectRecursive(name, found)) {
        RaiseTObjectNotFound<T>(name);
    }
    return found;
}

// The object of the name and type in the list; null without one.
template <typename T>
RefCounterPtr<T> FindOptionalObject(const TObjectList& objects, const std::string& name) {
    RefCounterPtr<T> found;
    objects.FindObject(name, found);
    return found;
}

// The object of the name and type in the list or the panels below it; null without one.
template <typename T>
RefCounterPtr<T> FindOptionalObjectRecursive(const TObjectList& objects, const std::string& name) {
    RefCounterPtr<T> found;
    objects.FindObjectRecursive(name, found);
    return found;
}

// Grays a button or ungrays it; only a change re-evaluates its state at the
// cursor, so that a button under the cursor keeps its look otherwise.
inline void SetButtonGrayed(TButton& button, bool grayed) {
    impl::TButtonCore& core = button.GetCore();
    if (core.IsGrayed() == grayed) {
        return;
    }
    core.SetGrayed(grayed);
    core.UpdateStateAtCursor();
}

}  // namespace kol
