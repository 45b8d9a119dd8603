#pragma once

#include <map>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/ui/TimelineAnimation.h"
#include "engine/ui/TimelineObject.h"

namespace kol {

// The resource of screen animations and named timelines.
inline constexpr const char* kAnimationsResource = "xml/animations.xml";

// The first entry of the animations document whose "ScreenName" is the name; null when none.
RefCounterPtr<XmlNode> FindAnimationsEntry(const XmlNode& document, const std::string& name);
// The first "Animation" child of the entry whose "Name" is the name; null when none.
RefCounterPtr<XmlNode> FindAnimationElement(const XmlNode& entry, const std::string& name);

// The named timelines of one entry of the animations document, for code
// that builds animations for its own graphics; it keeps one template per
// name for sprites of a single frame.
class AnimationLibrary {
public:
    // Throws when the resource is missing, and "Animations screen '<name>' is
    // not found." when it has no such entry.
    explicit AnimationLibrary(const std::string& name);

    const XmlNode& GetEntry() const { return *entry_; }
    // Templates by animation name; an empty one where the entry has none.
    std::map<std::string, RefCounterPtr<TimelineAnimation>>& GetCache() { return cache_; }

private:
    RefCounterPtr<XmlNode> entry_;
    std::map<std::string, RefCounterPtr<TimelineAnimation>> cache_;
};

// The entry's animation of the name bound to the sprite and the effect
// (none: not bound), read from its "TimelineAnimation". False, and out
// cleared, when the entry has none of the name. Key frame errors pass out.
bool LoadTimelineAnimation(const std::string& name, const RefCounterPtr<TimelineSprite>& sprite,
                           const AnimationLibrary& library, const RefCounterPtr<TimelineEffect>& effect,
                           RefCounterPtr<TimelineAnimation>& out);

}  // namespace kol
