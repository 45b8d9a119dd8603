#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/core/resources/SettingsNode.h"

namespace kol::impl {

// Whether a screen made from a layout finds an object by its type and id
// (TObjectList::FindObjectRecursive): an object that loads on demand stands
// as a placeholder of another type until something loads it, and an optional
// one is not made at all in low performance mode; either is found no better
// than a missing one.
enum class LayoutObjectPresence {
    Missing,
    Found,
    LoadsOnDemand,
    Optional,
};

// Where a screen's lookup searches: the list and the panels below it
// (FindObjectRecursive), or the list's own objects only (FindObject).
enum class LayoutObjectScope {
    WithPanels,
    OwnList,
};

// The T-objects of one layout as the engine loads them, panels' objects too
// unless the scope is the own list, by type name and id (the last component
// of the object's settings path).
class LayoutObjectIndex {
public:
    // Walks the layout; an empty layout holds no objects. Throws what the
    // engine's loader throws for the layout (a copy of a node holding it, ...).
    explicit LayoutObjectIndex(SettingsNode& layout, LayoutObjectScope scope = LayoutObjectScope::WithPanels);

    // Found when any of the objects of the type and id is always made. The
    // type may be one the screens look up by a base of the loaded types
    // ("TSpriteBase", "TObject", ...): any object of a type derived from it
    // is found (IsOfType).
    LayoutObjectPresence Find(const std::string& typeName, const std::string& id) const;

private:
    void AddObjectsOf(SettingsNode& list, LayoutObjectPresence listPresence);
    void Add(const std::string& typeName, const std::string& id, LayoutObjectPresence presence);

    LayoutObjectScope scope_;
    std::map<std::pair<std::string, std::string>, LayoutObjectPresence> objects_;
};

// Whether an object of the loaded type is one a screen finds when it looks
// up the wanted type: the same type, or one derived from it ("TImage" and
// "TPackedImage" are "TSpriteBase"s, "TScrollPanel" is a "TPanel", every type
// that draws is a "TObject").
bool IsOfType(const std::string& loadedType, const std::string& wantedType);

// Why a screen made from the layout does not find the object of the type and
// id: "no <type> "<id>" in <layout>", or that it loads on demand or is optional.
std::string DescribeAbsence(const std::string& typeName, const std::string& id, LayoutObjectPresence presence,
                            const std::string& layoutPath);

}  // namespace kol::impl
