/*
 * Holds one screen animation of a T-object: its start condition, delay and flags read from XML,
 * and a timeline built on first request. The timeline's XML is kept as a stored document until the
 * timeline exists, and once it exists the XML is read straight into it. A "TimelineClone" name
 * instead makes the timeline copy, or re-read, another animation from the same list. Names split
 * on '_' carry platform segments; GetBaseName drops them, and IsForCurrentPlatform matches them
 * against the running form factor and operating system.
 */
#include "engine/ui/ScreenAnimation.h"

#include <utility>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/ui/ScreenAnimationList.h"
#include "engine/ui/TimelineEffectTObject.h"
#include "engine/ui/TimelineSpriteTObject.h"

namespace kol {

namespace {

int ParseStartCondition(const std::string& text) {
    if (text == "OnOpenTransitionStart") {
        return ScreenAnimation::kStartOnOpenTransition;
    }
    if (text == "OnScreenShow") {
        return ScreenAnimation::kStartOnScreenShown;
    }
    if (text == "OnAnimationOver") {
        return ScreenAnimation::kStartOnAnimationOver;
    }
    // Any other text, an empty one included, gives kStartByCode.
    return ScreenAnimation::kStartByCode;
}

bool NamesPlatform(const std::string& segment) {
    return PlatformSingleton::FindOperatingSystem(segment) >= 0 ||
           PlatformSingleton::FindFormFactor(segment) >= 0;
}

// Reads the timeline, keeping what was read before an error in its key frames.
void ReadTimelineKeepingErrors(TimelineAnimation& timeline, const XmlNode& element) {
    try {
        // Swallowing the exception lets a partly read timeline still be used.
        timeline.ReadSettings(element);
    } catch (const Exception&) {
    }
}

}  // namespace

ScreenAnimation::ScreenAnimation(ScreenAnimationList& list, const RefCounterPtr<TObject>& object,
                                 std::string name)
    : list_(&list), object_(object), name_(std::move(name)) {}

void ScreenAnimation::ReadSettings(const XmlNode& element) {
    startCondition_ = ParseStartCondition(element.GetString("StartCondition"));
    startConditionParam_ = element.GetString("StartConditionParam");
    startDelay_ = element.GetFloat("StartDelay{ff}", 0.0f);
    timelineClone_ = element.GetString("TimelineClone");
    flags_ = (element.GetBool("AlwaysActive", false) ? kAlwaysActive : 0) |
             (element.GetBool("PlayOnce", false) ? kPlayOnce : 0) |
             (element.GetBool("EarlyBinding", false) ? kEarlyBinding : 0);
    // Old stored XML is dropped on every read, so a re-read without a timeline element leaves
    // none.
    storedTimeline_.Reset();
    // A clone name wins over any inline timeline element, and it drops an already built timeline
    // so that the next request rebuilds from the source.
    if (!timelineClone_.empty()) {
        timeline_.Reset();
        return;
    }
    RefCounterPtr<XmlNode> timelineElement;
    if (!element.FindChild("TimelineAnimation", timelineElement)) {
        return;
    }
    // A timeline that is already built is updated in place instead of storing the XML.
    if (timeline_) {
        timeline_->ReadSettings(*timelineElement);
        return;
    }
    // Copied into its own document, which is read when the timeline is first built.
    storedTimeline_ = XmlFactory::CreateDocument("TimelineAnimation");
    timelineElement->CopyContentTo(*storedTimeline_);
}

TimelineAnimation& ScreenAnimation::GetTimelineAnimation() {
    if (!timeline_) {
        timeline_ = BuildTimeline();
    }
    return *timeline_;
}

RefCounterPtr<TimelineAnimation> ScreenAnimation::BuildTimeline() {
    const RefCounterPtr<TimelineSprite> sprite = MakeRef<TimelineSpriteTObject>(object_);
    // The effect gets the sprite's own graphic, so both act on the same drawn object.
    const RefCounterPtr<TimelineEffect> effect =
        MakeRef<TimelineEffectTObject>(RefCounterPtr<Graphic>(&sprite->GetGraphic()), list_->GetObjects());
    const auto makeBound = [&sprite, &effect] {
        RefCounterPtr<TimelineAnimation> timeline = MakeRef<TimelineAnimation>();
        timeline->BindSprite(sprite);
        timeline->BindEffect(effect);
        return timeline;
    };
    RefCounterPtr<TimelineAnimation> timeline;
    const ScreenAnimation* source = timelineClone_.empty() ? nullptr : list_->FindByName(timelineClone_);
    // A built source is cloned onto this animation's sprite and effect. An unbuilt source is
    // re-read from its stored XML, which stays in place for other clones.
    if (source != nullptr && source->timeline_) {
        timeline = source->timeline_->Clone(sprite, effect);
    } else if (source != nullptr) {
        timeline = makeBound();
        if (source->storedTimeline_) {
            ReadTimelineKeepingErrors(*timeline, *source->storedTimeline_);
        }
    }
    // Reached when there is no clone name or the named source is not in the list; this animation's
    // own stored XML is then used up.
    if (!timeline) {
        timeline = makeBound();
        if (storedTimeline_) {
            ReadTimelineKeepingErrors(*timeline, *storedTimeline_);
        }
        // Dropped once read, because the timeline now holds its content and ReadSettings updates
        // it directly.
        storedTimeline_.Reset();
    }
    return timeline;
}

std::string ScreenAnimation::GetBaseName() const {
    // Example: "Pop_Big_S", where S names an operating system, gives "Pop_Big".
    const std::vector<std::string> segments = SplitString(name_, '_');
    if (segments.empty()) {
        return name_;
    }
    // The first segment is always kept, even if it names a platform.
    std::string baseName = segments.front();
    for (size_t i = 1; i < segments.size(); ++i) {
        if (!NamesPlatform(segments[i])) {
            baseName += "_" + segments[i];
        }
    }
    return baseName;
}

bool ScreenAnimation::IsForCurrentPlatform() const {
    const std::vector<std::string> segments = SplitString(name_, '_');
    bool namesFormFactor = false;
    bool namesCurrentFormFactor = false;
    bool namesSystem = false;
    bool namesCurrentSystem = false;
    // Starts at 1, so the first segment never restricts the platform.
    for (size_t i = 1; i < segments.size(); ++i) {
        const int formFactor = PlatformSingleton::FindFormFactor(segments[i]);
        const int system = PlatformSingleton::FindOperatingSystem(segments[i]);
        namesFormFactor |= formFactor >= 0;
        namesCurrentFormFactor |= formFactor >= 0 && formFactor == PlatformSingleton::GetCurrentFormFactor();
        namesSystem |= system >= 0;
        namesCurrentSystem |= system >= 0 && system == PlatformSingleton::GetCurrentOperatingSystem();
    }
    // Each kind restricts only when it is named: "Menu_A_B", with A and B two form factors, holds
    // on either of them, and naming only a system leaves the form factor free.
    return (!namesFormFactor || namesCurrentFormFactor) && (!namesSystem || namesCurrentSystem);
}

void ScreenAnimation::ForgetTimelineClone() {
    // Forgetting the clone also drops the built timeline, so the next GetTimelineAnimation builds
    // from this animation's own stored XML, if any is left.
    timelineClone_.clear();
    timeline_.Reset();
}

}  // namespace kol
