#include "tools/koldatacheck/LayoutObjectIndex.h"

#include "engine/core/base/PathUtils.h"
#include "engine/ui/TObjectResourceKeys.h"
#include "tools/koldatacheck/LayoutObjectWalk.h"

namespace kol::impl {

namespace {

// How the object is made within a list of the given presence: the objects of
// a panel that is not always made are not either.
LayoutObjectPresence GetPresence(const SettingsNode& object, LayoutObjectPresence listPresence) {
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

}  // namespace

LayoutObjectIndex::LayoutObjectIndex(SettingsNode& layout) {
    AddObjectsOf(layout, LayoutObjectPresence::Found);
}

LayoutObjectPresence LayoutObjectIndex::Find(const std::string& typeName, const std::string& id) const {
    const auto entry = objects_.find({typeName, id});
    return entry == objects_.end() ? LayoutObjectPresence::Missing : entry->second;
}

void LayoutObjectIndex::AddObjectsOf(SettingsNode& list, LayoutObjectPresence listPresence) {
    WalkLayoutObjects(list, [this, listPresence](const std::string& typeName, SettingsNode& object) {
        const LayoutObjectPresence presence = GetPresence(object, listPresence);
        Add(typeName, GetPathLastComponents(object.GetPath(), 1), presence);
        if (HoldsTObjectList(typeName)) {
            AddObjectsOf(object, presence);
        }
    });
}

void LayoutObjectIndex::Add(const std::string& typeName, const std::string& id,
                            LayoutObjectPresence presence) {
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
        case LayoutObjectPresence::Found:
            break;
    }
    return "no " + named + " in " + layoutPath;
}

}  // namespace kol::impl
