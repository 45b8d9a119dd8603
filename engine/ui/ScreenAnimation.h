#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TimelineAnimation.h"

namespace kol {

class ScreenAnimationList;

// One decorative animation of a screen: it moves one of the screen's
// T-objects along a timeline and plays its effects, once a start condition
// is met and its delay is over. Its timeline is built on first use.
class ScreenAnimation : public RefCounter {
public:
    // What starts it.
    static constexpr int kStartByCode = 0;
    static constexpr int kStartOnOpenTransition = 1;
    static constexpr int kStartOnScreenShown = 2;
    static constexpr int kStartOnAnimationOver = 3;
    // Flags: advanced by the engine's tick rather than the screen's clock;
    // started at most once; timeline built when the player is made.
    static constexpr int kAlwaysActive = 1;
    static constexpr int kPlayOnce = 2;
    static constexpr int kEarlyBinding = 4;

    // The list outlives its animations' use.
    ScreenAnimation(ScreenAnimationList& list, const RefCounterPtr<TObject>& object, std::string name);

    // Reads the start condition, delay, flags and timeline source of an
    // "Animation" element; the "TimelineAnimation" is kept until the timeline
    // is built (or read at once into a built one).
    void ReadSettings(const XmlNode& element);
    // Builds the timeline on first use; errors in its key frames are dropped
    // with what follows them.
    TimelineAnimation& GetTimelineAnimation();
    bool HasTimeline() const { return static_cast<bool>(timeline_); }

    // The name without the "_" segments that name an operating system or a
    // form factor (the part before the first "_" always stays).
    std::string GetBaseName() const;
    // False when segments name form factors but not the current one, or
    // operating systems but not the current one.
    bool IsForCurrentPlatform() const;

    const std::string& GetName() const { return name_; }
    TObject& GetObject() const { return *object_; }
    int GetStartCondition() const { return startCondition_; }
    const std::string& GetStartConditionParam() const { return startConditionParam_; }
    float GetStartDelay() const { return startDelay_; }
    bool HasFlag(int flag) const { return (flags_ & flag) != 0; }
    const std::string& GetTimelineClone() const { return timelineClone_; }
    // Forgets the animation it clones its timeline from, and the timeline.
    void ForgetTimelineClone();

private:
    RefCounterPtr<TimelineAnimation> BuildTimeline();

    ScreenAnimationList* list_;
    RefCounterPtr<TObject> object_;
    std::string name_;
    int startCondition_ = kStartByCode;
    std::string startConditionParam_;
    float startDelay_ = 0.0f;
    int flags_ = kEarlyBinding;
    std::string timelineClone_;
    RefCounterPtr<XmlNode> storedTimeline_;
    RefCounterPtr<TimelineAnimation> timeline_;
};

}  // namespace kol
