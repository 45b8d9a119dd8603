#pragma once

#include <functional>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"

namespace kol::impl {

// Visits the T-objects that the engine's loader makes from a list's groups,
// in document order, with the loader's own traversal: the object's type name
// and the settings it is made from (a copy resolved; the defaults elements and
// the objects the filters exclude left out). The objects of a panel's own list
// are not visited: a caller that looks into panels walks the settings of each
// object whose type holds a list (HoldsTObjectList) in turn.
using LayoutObjectVisitor = std::function<void(const std::string& typeName, SettingsNode& object)>;
void WalkLayoutObjects(SettingsNode& list, const LayoutObjectVisitor& visit);

// The settings of the first T-object of the type (or one derived from it,
// IsOfType) and id that the loader makes from the list, panels searched;
// null when there is none.
RefCounterPtr<SettingsNode> FindObjectSettings(SettingsNode& list, const std::string& typeName,
                                               const std::string& id);

}  // namespace kol::impl
