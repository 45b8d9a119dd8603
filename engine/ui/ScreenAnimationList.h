#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/ui/ScreenAnimation.h"
#include "engine/ui/TObjectList.h"

namespace kol {

// The animations of one screen from "xml/animations": the first entry whose
// "ScreenName" is the screen's settings path, with its "SpeedMultiplier".
// The screen and its T-object list outlive the list.
class ScreenAnimationList {
public:
    static constexpr float kDefaultSpeedMultiplier = 1.0f;

    // Loads the screen's entry; a missing resource gives no animations. A
    // "SpeedMultiplier" that is negative gives the default. Throws what Add
    // throws.
    explicit ScreenAnimationList(const RefCounterPtr<TObjectList>& objects);
    ScreenAnimationList(const ScreenAnimationList&) = delete;
    ScreenAnimationList& operator=(const ScreenAnimationList&) = delete;

    // A new animation of the T-object with the id (searched into panels; an
    // invisible stand-in when the screen has none). Throws for an empty name
    // or id, and "Animation with name '<name>' already exists." for a name
    // taken.
    ScreenAnimation& Add(const std::string& name, const std::string& objectId);
    // The first animation of the base name that is for the current platform; null when none.
    ScreenAnimation* FindByName(const std::string& baseName) const;
    // Removes the animations of exactly the name; those that cloned their
    // timeline from it lose the clone source and their timeline.
    void RemoveByName(const std::string& name);

    Screen& GetScreen() const { return objects_->GetScreen(); }
    const RefCounterPtr<TObjectList>& GetObjects() const { return objects_; }
    const std::vector<RefCounterPtr<ScreenAnimation>>& GetAnimations() const { return animations_; }
    float GetSpeedMultiplier() const { return speedMultiplier_; }

private:
    void Load();

    RefCounterPtr<TObjectList> objects_;
    std::vector<RefCounterPtr<ScreenAnimation>> animations_;
    float speedMultiplier_ = kDefaultSpeedMultiplier;
};

}  // namespace kol
