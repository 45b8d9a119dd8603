/*
 * Reads one screen's animations from the animations resource and keeps them in the order they were
 * added. Construction runs Load once, so anything Add throws escapes the constructor. Add binds
 * each animation to a T-object by id, FindByName matches base names for the current platform, and
 * RemoveByName drops exact names and clears clone links that pointed at them.
 */
#include "engine/ui/ScreenAnimationList.h"

#include <cmath>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TObjectDummy.h"

namespace kol {

ScreenAnimationList::ScreenAnimationList(const RefCounterPtr<TObjectList>& objects) : objects_(objects) {
    Load();
}

void ScreenAnimationList::Load() {
    RefCounterPtr<XmlNode> document;
    if (!ResourceLoader::GetInstance()->GetXmlResourceCache()->TryLoadDocument(
            ResourceLocator(kAnimationsResource), document)) {
        return;
    }
    // Without an entry for this screen, the list stays empty and the speed stays at the default.
    const RefCounterPtr<XmlNode> entry = FindAnimationsEntry(*document, GetScreen().GetSettingsPath());
    if (!entry) {
        return;
    }
    const float speedMultiplier = entry->GetFloat("SpeedMultiplier", kDefaultSpeedMultiplier);
    // NaN, infinity and negatives fall back to 1.0, so -2 gives 1.0, while 0 is kept and makes
    // every step zero.
    speedMultiplier_ =
        std::isfinite(speedMultiplier) && speedMultiplier >= 0.0f ? speedMultiplier : kDefaultSpeedMultiplier;
    for (RefCounterPtr<XmlNode> child = entry->GetFirstChildElement(); child;
         child = child->GetNextSiblingElement()) {
        if (child->GetName() == "Animation") {
            // Add runs before ReadSettings, so a duplicate name throws before any of its settings
            // are read.
            Add(child->GetString("Name"), child->GetString("Object")).ReadSettings(*child);
        }
    }
}

ScreenAnimation& ScreenAnimationList::Add(const std::string& name, const std::string& objectId) {
    if (name.empty() || objectId.empty()) {
        ThrowInvalidArgument("ScreenAnimationList::Add");
    }
    // The match is exact, so variants such as a base name with different platform segments can
    // coexist.
    for (const RefCounterPtr<ScreenAnimation>& animation : animations_) {
        if (animation->GetName() == name) {
            ThrowException("Animation with name '" + name + "' already exists.");
        }
    }
    RefCounterPtr<TObject> object;
    if (!objects_->FindObjectRecursive(objectId, object)) {
        object = MakeRef<TObjectDummy>(GetScreen(), objectId, nullptr);
    }
    animations_.push_back(MakeRef<ScreenAnimation>(*this, object, name));
    return *animations_.back();
}

ScreenAnimation* ScreenAnimationList::FindByName(const std::string& baseName) const {
    for (const RefCounterPtr<ScreenAnimation>& animation : animations_) {
        // When several variants match, the first added wins.
        if (animation->GetBaseName() == baseName && animation->IsForCurrentPlatform()) {
            return animation.Get();
        }
    }
    return nullptr;
}

void ScreenAnimationList::RemoveByName(const std::string& name) {
    std::erase_if(animations_, [&name](const RefCounterPtr<ScreenAnimation>& animation) {
        return animation->GetName() == name;
    });
    // Runs over the survivors only, after the erase.
    for (const RefCounterPtr<ScreenAnimation>& animation : animations_) {
        if (animation->GetTimelineClone() == name) {
            animation->ForgetTimelineClone();
        }
    }
}

}  // namespace kol
