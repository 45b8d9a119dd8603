#pragma once

#include <functional>
#include <string>
#include <vector>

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

// Visits the pages of the layout's slide show ("SlideScreens") that are
// screen layouts of their own: those without a "SlideSource" picture, the
// show's transitions left out. A layout without a show has none.
using SlidePageVisitor = std::function<void(SettingsNode& page)>;
void ForEachSlidePage(SettingsNode& layout, const SlidePageVisitor& visit);

// Visits each layout of the lists (each child of a list is one) and each
// single layout that the settings hold, with its settings path; a list the
// settings lack is skipped.
using LayoutVisitor = std::function<void(const std::string& layoutPath, SettingsNode& layout)>;
void ForEachLayout(const std::vector<std::string>& listPaths,
                   const std::vector<std::string>& singleLayoutPaths, const LayoutVisitor& visit);

// The settings of the first T-object of the type (or one derived from it,
// IsOfType) and id that the loader makes from the list, panels searched;
// null when there is none.
RefCounterPtr<SettingsNode> FindObjectSettings(SettingsNode& list, const std::string& typeName,
                                               const std::string& id);

}  // namespace kol::impl
