#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/ui/TimelineObject.h"
#include "engine/ui/TimelineObjectAnimation.h"

namespace kol {

// A key-frame animation of a few timeline objects: its own speed object
// (always the first), usually one sprite and one effect player. It keeps the
// frame position, advances it by elapsed time through the speed object's
// frame time, loops with random pauses, and reads its description from a
// "TimelineAnimation" element. Waits are seconds; random waits are drawn
// from the engine's generator.
class TimelineAnimation : public RefCounter {
public:
    static constexpr float kDefaultFrameCount = 10.0f;
    // The transform and transparency component of a graphic that an animation
    // writes unless told another (SetIndex).
    static constexpr int kDefaultComponent = 1;

    TimelineAnimation();
    TimelineAnimation(const TimelineAnimation&) = delete;
    TimelineAnimation& operator=(const TimelineAnimation&) = delete;

    // Reads the element's values and the "ObjectAnimation" of every bound
    // object, then draws the waits and applies frame 0. A frame count that is
    // negative gives the default. Key frame errors pass out; what was read
    // before them stays.
    void ReadSettings(const XmlNode& element);
    // Gives the sprite a new object animation with its default key frames, in
    // the place of the first sprite's or at the end; the frame count becomes
    // the sprite's frame count.
    void BindSprite(const RefCounterPtr<TimelineSprite>& sprite);
    // The same for the first effect player; the frame count stays.
    void BindEffect(const RefCounterPtr<TimelineEffect>& effect);
    // The index of the first object animation of a sprite or an effect; -1 when none.
    int FindSpriteAnimation() const;
    int FindEffectAnimation() const;
    // The same timeline bound to other objects (none: that object is not
    // bound), with its waits drawn again; null when this animation lacks an
    // object animation for one of the new one's objects.
    RefCounterPtr<TimelineAnimation> Clone(const RefCounterPtr<TimelineSprite>& sprite,
                                           const RefCounterPtr<TimelineEffect>& effect) const;

    // Moves every object to the frame (0 for a position at or below 0).
    void SetFrame(float position);
    // Draws the wait before the start, then rewinds.
    void Play();
    // Frame 0 applied, and a new pause after each pass when looping.
    void Rewind();
    // Advances by the seconds: first the wait before the start, then the
    // frames, then the pause after a pass of a looping animation, which then
    // starts again. A pass that uses no time ends the step.
    void Update(float seconds);
    bool IsFinished() const;
    // The seconds one pass lasts by the speed track, with what is left of the
    // wait before the start; loops and pauses are not counted.
    float GetDuration() const;

    float GetPosition() const { return position_; }
    float GetFrameCount() const { return frameCount_; }
    float GetDisplayScale() const { return displayScale_; }
    bool IsLooping() const { return loop_; }
    float GetWaitBeforeStart() const { return waitBeforeStart_; }
    float GetWaitAfterPlay() const { return waitAfterPlay_; }
    // Multiplies the time step when a screen-animation player advances the animation.
    float GetSpeedFactor() const { return speedFactor_; }
    void SetSpeedFactor(float factor) { speedFactor_ = factor; }
    // The capability index of the object animations made from now on.
    int GetIndex() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    TimelineSpeed& GetSpeed() const { return *speed_; }
    const std::vector<RefCounterPtr<TimelineObjectAnimation>>& GetObjectAnimations() const {
        return objectAnimations_;
    }

private:
    struct WaitRange {
        float minimum = 0.0f;
        float maximum = 0.0f;

        float Draw() const;
    };

    // The end of the frames: the frame count less the epsilon.
    float GetEnd() const;
    template <typename Object>
    int FindAnimationOf() const;
    void Bind(const RefCounterPtr<TimelineObject>& object, int place);
    std::vector<RefCounterPtr<TimelineObject>> TakeObjects();
    // Takes what it can of the step off the wait.
    static void UseUpWait(float& seconds, float& wait);
    // One pass from the position on: the frames, then the pause after it.
    void PlayPass(float& seconds);

    float position_ = 0.0f;
    float displayScale_ = 0.0f;
    float frameCount_ = kDefaultFrameCount;
    bool loop_ = false;
    WaitRange waitBeforeStartRange_;
    float waitBeforeStart_ = 0.0f;
    WaitRange waitAfterPlayRange_;
    float waitAfterPlay_ = 0.0f;
    float speedFactor_ = 1.0f;
    RefCounterPtr<TimelineSpeed> speed_;
    std::vector<RefCounterPtr<TimelineObjectAnimation>> objectAnimations_;
    int index_ = kDefaultComponent;
};

}  // namespace kol
