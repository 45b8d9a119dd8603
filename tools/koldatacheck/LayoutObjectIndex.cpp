/*
 * Builds, for one layout, an index of the objects the engine loads, keyed by type name and id, and
 * answers whether a screen's lookup would find one. The constructor walks the layout with
 * WalkLayoutObjects and records each object with a presence that joins its own LoadOnDemand and
 * Optional flags with those of the panel around it. With the WithPanels scope, the walk also
 * descends into every object whose type holds a list. Find widens the wanted type to its derived
 * types from the family table and merges their entries, preferring Found. DescribeAbsence turns a
 * presence other than Found into the text of a failure.
 */
#include "tools/koldatacheck/LayoutObjectIndex.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/base/PathUtils.h"
#include "engine/ui/TObjectResourceKeys.h"
#include "tools/koldatacheck/LayoutObjectWalk.h"

namespace kol::impl {

namespace {

// How the object is made within a list of the given presence: the objects of
// a panel that is not always made are not either.
LayoutObjectPresence GetPresence(const SettingsNode& object, LayoutObjectPresence listPresence) {
    // A list that is not Found passes its presence down unchanged, so every object of a
    // LoadOnDemand panel counts as LoadsOnDemand even without a flag of its own; LoadOnDemand is
    // tested before Optional, so an object with both flags is LoadsOnDemand.
    if (listPresence != LayoutObjectPresence::Found) {
        return listPresence;
    }
    if (object.GetBool("LoadOnDemand", false)) {
        return LayoutObjectPresence::LoadsOnDemand;
    }
    if (object.GetBool("Optional", false)) {
        return LayoutObjectPresence::Optional;
    }
    return LayoutObjectPresence::Found;
}

// The bases the screens look objects up by, with the loaded types derived
// from each.
struct TypeFamily {
    const char* base;
    std::vector<std::string> derived;
};

// Only an exact match of the wanted type against a base is used; derivation is not followed from
// one family to another, so "TObject" spells out every type it covers.
const std::array<TypeFamily, 6> kTypeFamilies = {{
    {"TSprite", {"TImage", "TSpriteAni"}},
    {"TSpriteBase", {"TImage", "TSpriteAni", "TPackedImage"}},
    {"TPanel", {"TScrollPanel"}},
    {"TSound", {"TMusic"}},
    {"TControl", {"TPanel", "TScrollPanel", "TButton", "TCheckBox", "TSlider", "TEdit"}},
    {"TObject",
     {"TPanel", "TScrollPanel", "TImage", "TPackedImage", "TTiledImage", "TSpriteAni", "TParticleEmitter",
      "TText", "TFlyingText", "TCursor", "TButton", "TCheckBox", "TSlider", "TEdit", "TVideo"}},
}};

// The wanted type and the loaded types derived from it.
std::vector<std::string> ListTypesOf(const std::string& wantedType) {
    // The wanted type comes first and a type that is not a base yields only itself; e.g. "TPanel"
    // gives {"TPanel", "TScrollPanel"}.
    std::vector<std::string> types = {wantedType};
    for (const TypeFamily& family : kTypeFamilies) {
        if (wantedType == family.base) {
            types.insert(types.end(), family.derived.begin(), family.derived.end());
        }
    }
    return types;
}

}  // namespace

bool IsOfType(const std::string& loadedType, const std::string& wantedType) {
    const std::vector<std::string> types = ListTypesOf(wantedType);
    return std::find(types.begin(), types.end(), loadedType) != types.end();
}

LayoutObjectIndex::LayoutObjectIndex(SettingsNode& layout, LayoutObjectScope scope) : scope_(scope) {
    AddObjectsOf(layout, LayoutObjectPresence::Found);
}

LayoutObjectPresence LayoutObjectIndex::Find(const std::string& typeName, const std::string& id) const {
    LayoutObjectPresence best = LayoutObjectPresence::Missing;
    // A Found entry ends the search at once; otherwise the last entry present in the list's order
    // wins, so LoadsOnDemand on one derived type and Optional on a later one report Optional.
    for (const std::string& type : ListTypesOf(typeName)) {
        const auto entry = objects_.find({type, id});
        if (entry == objects_.end()) {
            continue;
        }
        if (entry->second == LayoutObjectPresence::Found) {
            return LayoutObjectPresence::Found;
        }
        best = entry->second;
    }
    return best;
}

void LayoutObjectIndex::AddObjectsOf(SettingsNode& list, LayoutObjectPresence listPresence) {
    WalkLayoutObjects(list, [this, listPresence](const std::string& typeName, SettingsNode& object) {
        const LayoutObjectPresence presence = GetPresence(object, listPresence);
        // The id is only the last path component, so objects with the same type and name in
        // different panels share one entry.
        Add(typeName, GetPathLastComponents(object.GetPath(), 1), presence);
        if (scope_ == LayoutObjectScope::WithPanels && HoldsTObjectList(typeName)) {
            // The panel's own presence becomes the list presence of everything below it.
            AddObjectsOf(object, presence);
        }
    });
}

void LayoutObjectIndex::Add(const std::string& typeName, const std::string& id,
                            LayoutObjectPresence presence) {
    // emplace keeps an entry that already exists; only Found overwrites it. Optional followed by
    // Found ends as Found, Found followed by Optional stays Found, and between two weaker
    // presences the first one stays.
    const auto [entry, added] = objects_.emplace(std::make_pair(typeName, id), presence);
    if (!added && presence == LayoutObjectPresence::Found) {
        entry->second = presence;
    }
}

std::string DescribeAbsence(const std::string& typeName, const std::string& id, LayoutObjectPresence presence,
                            const std::string& layoutPath) {
    const std::string named = typeName + " \"" + id + "\"";
    switch (presence) {
        case LayoutObjectPresence::LoadsOnDemand:
            return named + " loads on demand, and the screen's lookup passes over it";
        case LayoutObjectPresence::Optional:
            return named + " is optional, left out in low performance mode";
        case LayoutObjectPresence::Missing:
        // Found falls through to the plain "no ..." message, like Missing.
        case LayoutObjectPresence::Found:
            break;
    }
    return "no " + named + " in " + layoutPath;
}

}  // namespace kol::impl
