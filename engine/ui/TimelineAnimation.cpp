/*
 * Plays a timeline. A play position in frames is shared, through index_, with one
 * TimelineObjectAnimation per object. The first of these animates a TimelineSpeed that gives the
 * seconds per frame. ReadSettings takes every object out and rebuilds each from its matching
 * "ObjectAnimation" element. Update spends a time step on the wait before start, then on passes
 * that advance the position and use up the wait after play, rewinding between passes when looping.
 * Clone binds the sprite and effect to a new timeline, then copies each track set by object type
 * name.
 */
#include "engine/ui/TimelineAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Geometry.h"
#include "engine/ui/KeyFrame.h"
#include "engine/ui/KeyFrameKinds.h"

namespace kol {

namespace {

// FrameDisplayScale values above this are cut down to it.
constexpr float kMaximumDisplayScale = 10000.0f;
// A loop replays at most this many passes in one update; the rest of a step
// that would hold more is dropped. Only a loop far shorter than a frame (the
// data's frame count and frame time are free) gets there, and its passes could
// never be seen, but playing each would stall the frame for seconds.
constexpr int kMaximumLoopPassesPerUpdate = 1000;
// The display scale shows at least this many units over all the frames.
constexpr float kMinimumDisplayWidth = 200.0f;

// The first "ObjectAnimation" child whose "ObjectId" is the type name.
RefCounterPtr<XmlNode> FindObjectAnimationElement(const XmlNode& element, const std::string& typeName) {
    // Only the first matching element counts; later ones with the same ObjectId are ignored.
    for (RefCounterPtr<XmlNode> child = element.GetFirstChildElement(); child;
         child = child->GetNextSiblingElement()) {
        if (child->GetName() == "ObjectAnimation" && child->GetString("ObjectId") == typeName) {
            return child;
        }
    }
    return nullptr;
}

// The average speed of a stretch over which the frame time changes linearly
// from one value to the other, as seconds per frame.
float MeanFrameTime(float from, float to) {
    // This is the harmonic mean: from 0.1 to 0.3 gives 2 / (10 + 3.33) = 0.15 seconds per frame.
    return 2.0f / (1.0f / from + 1.0f / to);
}

}  // namespace

float TimelineAnimation::WaitRange::Draw() const {
    // Each call draws anew, so every Play or Rewind can wait for a different time.
    return RandomFloat(minimum, maximum);
}

TimelineAnimation::TimelineAnimation() : speed_(MakeRef<TimelineSpeed>(SpeedKeyFrame::kDefaultFrameTime)) {
    // The speed object's animation starts the list, with the default frame time and no settings,
    // until ReadSettings rebuilds it.
    objectAnimations_.push_back(MakeRef<TimelineObjectAnimation>(index_, speed_));
    Play();
}

void TimelineAnimation::ReadSettings(const XmlNode& element) {
    const float frameCount = element.GetFloat("FrameCount", kDefaultFrameCount);
    // A NaN, infinite or negative count falls back to the default.
    frameCount_ = std::isfinite(frameCount) && frameCount >= 0.0f ? frameCount : kDefaultFrameCount;
    const float displayScale = std::min(element.GetFloat("FrameDisplayScale", 0.0f), kMaximumDisplayScale);
    const float smallestDisplayScale = kMinimumDisplayWidth / std::max(frameCount_, 1.0f);
    // With 50 frames the smallest scale is 200 / 50 = 4, so a missing scale becomes 4. A NaN scale
    // also fails the comparison and becomes the smallest scale.
    displayScale_ = displayScale > smallestDisplayScale ? displayScale : smallestDisplayScale;
    loop_ = element.GetBool("Loop", false);
    waitBeforeStartRange_ = {element.GetFloat("WaitBeforeStartMin", 0.0f),
                             element.GetFloat("WaitBeforeStartMax", 0.0f)};
    waitAfterPlayRange_ = {element.GetFloat("WaitAfterPlayMin", 0.0f),
                           element.GetFloat("WaitAfterPlayMax", 0.0f)};
    // Every object, the speed object included, is taken out and added back, with its element's
    // tracks if one matches its type name and with no tracks otherwise.
    for (const RefCounterPtr<TimelineObject>& object : TakeObjects()) {
        const RefCounterPtr<XmlNode> objectElement =
            FindObjectAnimationElement(element, object->GetTypeName());
        objectAnimations_.push_back(objectElement
                                        ? MakeRef<TimelineObjectAnimation>(index_, object, *objectElement)
                                        : MakeRef<TimelineObjectAnimation>(index_, object));
    }
    // Playing again draws the waits from the ranges just read and puts every object at frame 0.
    Play();
}

void TimelineAnimation::BindSprite(const RefCounterPtr<TimelineSprite>& sprite) {
    Bind(sprite, FindSpriteAnimation());
    // The sprite's own frame count replaces "FrameCount".
    frameCount_ = static_cast<float>(sprite->GetFrameCount());
}

void TimelineAnimation::BindEffect(const RefCounterPtr<TimelineEffect>& effect) {
    Bind(effect, FindEffectAnimation());
}

int TimelineAnimation::FindSpriteAnimation() const {
    return FindAnimationOf<TimelineSprite>();
}

int TimelineAnimation::FindEffectAnimation() const {
    return FindAnimationOf<TimelineEffect>();
}

template <typename Object>
int TimelineAnimation::FindAnimationOf() const {
    for (size_t i = 0; i < objectAnimations_.size(); ++i) {
        // The first animation whose object has the given type wins; -1 means none.
        if (dynamic_cast<Object*>(&objectAnimations_[i]->GetObject()) != nullptr) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TimelineAnimation::Bind(const RefCounterPtr<TimelineObject>& object, int place) {
    RefCounterPtr<TimelineObjectAnimation> animation = MakeRef<TimelineObjectAnimation>(index_, object);
    if (place < 0) {
        objectAnimations_.push_back(std::move(animation));
    } else {
        // The animation for that type is replaced in its place, keeping the list's order; the new
        // one has no tracks.
        objectAnimations_[place] = std::move(animation);
    }
}

std::vector<RefCounterPtr<TimelineObject>> TimelineAnimation::TakeObjects() {
    std::vector<RefCounterPtr<TimelineObject>> objects;
    for (const RefCounterPtr<TimelineObjectAnimation>& animation : objectAnimations_) {
        objects.push_back(animation->GetObjectPtr());
    }
    // The list is left empty, so the caller must push an animation back for each returned object.
    objectAnimations_.clear();
    return objects;
}

RefCounterPtr<TimelineAnimation> TimelineAnimation::Clone(const RefCounterPtr<TimelineSprite>& sprite,
                                                          const RefCounterPtr<TimelineEffect>& effect) const {
    // The new timeline's constructor gives it its own speed object, and the bound sprite and
    // effect follow it.
    RefCounterPtr<TimelineAnimation> copy = MakeRef<TimelineAnimation>();
    if (sprite) {
        copy->BindSprite(sprite);
    }
    if (effect) {
        copy->BindEffect(effect);
    }
    // This is set after BindSprite, so this timeline's frame count wins over the sprite's.
    copy->frameCount_ = frameCount_;
    copy->displayScale_ = displayScale_;
    copy->loop_ = loop_;
    copy->waitBeforeStartRange_ = waitBeforeStartRange_;
    copy->waitAfterPlayRange_ = waitAfterPlayRange_;
    copy->speedFactor_ = speedFactor_;
    for (const RefCounterPtr<TimelineObject>& object : copy->TakeObjects()) {
        const std::string typeName = object->GetTypeName();
        const auto source =
            std::find_if(objectAnimations_.begin(), objectAnimations_.end(),
                         [&typeName](const RefCounterPtr<TimelineObjectAnimation>& animation) {
                             return animation->GetObject().GetTypeName() == typeName;
                         });
        if (source == objectAnimations_.end()) {
            // An object type without a source animation makes the whole clone fail.
            return nullptr;
        }
        copy->objectAnimations_.push_back((*source)->CopyFor(object));
    }
    // Play draws the waits from the copied ranges and applies frame 0 to the copied tracks.
    copy->Play();
    return copy;
}

void TimelineAnimation::SetFrame(float position) {
    // Negative and NaN positions become 0.
    position_ = position > 0.0f ? position : 0.0f;
    for (const RefCounterPtr<TimelineObjectAnimation>& animation : objectAnimations_) {
        animation->SetCurrentFrame(position_);
        animation->ApplyFrame();
    }
}

void TimelineAnimation::Play() {
    // The wait before start is drawn only here, not in Rewind, so loop passes after the first do
    // not wait before starting.
    waitBeforeStart_ = waitBeforeStartRange_.Draw();
    Rewind();
}

void TimelineAnimation::Rewind() {
    SetFrame(0.0f);
    // Only a loop waits after a pass; a single play ends without a wait.
    waitAfterPlay_ = loop_ ? waitAfterPlayRange_.Draw() : 0.0f;
}

void TimelineAnimation::Update(float seconds) {
    // Zero, negative and NaN steps change nothing.
    if (!(seconds > 0.0f)) {
        return;
    }
    UseUpWait(seconds, waitBeforeStart_);
    bool fromStart = false;
    // Each pass ends at the last frame or uses up the step; looping rewinds and spends the rest on
    // the next pass.
    for (int pass = 0; pass < kMaximumLoopPassesPerUpdate && seconds > 0.0f; ++pass) {
        const float before = seconds;
        PlayPass(seconds);
        if (!(seconds > 0.0f) || !loop_) {
            return;
        }
        // A pass from frame 0 that used none of the step would never use any.
        if (fromStart && !(seconds < before)) {
            return;
        }
        Rewind();
        fromStart = true;
    }
}

void TimelineAnimation::UseUpWait(float& seconds, float& wait) {
    if (wait > 0.0f) {
        // The wait takes what it can from the step: a step of 0.3 against a wait of 0.5 leaves a
        // step of 0 and a wait of 0.2.
        const float used = std::min(seconds, wait);
        seconds -= used;
        wait -= used;
    }
}

void TimelineAnimation::PlayPass(float& seconds) {
    const float end = GetEnd();
    if (position_ < end) {
        // The frame time is read once per pass and used for the whole step.
        const float frameTime = speed_->GetFrameTime();
        float next = position_ + seconds / frameTime;
        float rest = 0.0f;
        if (next > frameCount_) {
            // With 10 frames, position 8, a frame time of 0.1 and a step of 0.5, next is 13, so 3
            // × 0.1 = 0.3 seconds are left over.
            rest = (next - frameCount_) * frameTime;
            next = frameCount_;
        }
        if (next >= frameCount_) {
            // The position stops at GetEnd, just below the frame count.
            next = end;
        }
        SetFrame(next);
        seconds = rest > 0.0f ? rest : 0.0f;
        // A step used up inside the frames leaves the wait after play untouched.
        if (seconds == 0.0f) {
            return;
        }
    }
    // A leftover step, or a pass that was already at the end, goes into the wait after play.
    UseUpWait(seconds, waitAfterPlay_);
}

bool TimelineAnimation::IsFinished() const {
    // A looping timeline never reports finished.
    return !loop_ && waitBeforeStart_ <= 0.0f && position_ >= GetEnd() && waitAfterPlay_ <= 0.0f;
}

float TimelineAnimation::GetEnd() const {
    return frameCount_ - kKeyFrameEpsilon;
}

float TimelineAnimation::GetDuration() const {
    // Only the speed object's own animation is searched; without one the duration is just the
    // wait.
    const auto speedAnimation = std::find_if(objectAnimations_.begin(), objectAnimations_.end(),
                                             [this](const RefCounterPtr<TimelineObjectAnimation>& animation) {
                                                 return &animation->GetObject() == speed_.Get();
                                             });
    float duration = 0.0f;
    if (speedAnimation != objectAnimations_.end()) {
        const KeyFrameVector& keys = (*speedAnimation)->GetTrack(kSpeedTrack);
        const auto frameTimeOf = [&keys](size_t i) {
            return static_cast<const SpeedKeyFrame&>(*keys[i]).GetValue();
        };
        if (keys.size() == 1) {
            // A single key holds its frame time over every frame.
            duration = frameCount_ * frameTimeOf(0);
        } else if (keys.size() >= 2) {
            // Frames before the first key run at the first key's frame time.
            duration = keys[0]->GetFrame() * frameTimeOf(0);
            for (size_t i = 1; i < keys.size(); ++i) {
                duration += (keys[i]->GetFrame() - keys[i - 1]->GetFrame()) *
                            MeanFrameTime(frameTimeOf(i - 1), frameTimeOf(i));
            }
            const float e = keys[keys.size() - 2]->GetFrame();
            const float f = keys.back()->GetFrame();
            const float g = frameTimeOf(keys.size() - 2);
            const float h = frameTimeOf(keys.size() - 1);
            // Two last keys at the same frame give no slope, so the last value is used. Otherwise
            // their line is extended to the frame count. With 20 frames and keys 0.1 at 0 and 0.3
            // at 10, end is 0.1 + 0.2 × 20 / 10 = 0.5.
            float end = std::fabs(f - e) < kKeyFrameEpsilon ? h : g + (h - g) * (frameCount_ - e) / (f - e);
            // Beyond the last key the speed track extends its line, and the
            // frame time never falls below the minimum there.
            end = std::max(end, SpeedKeyFrame::kMinimumFrameTime);
            // In the example the tail is 10 × mean(0.5, 0.3) = 3.75, after 1.5 for the keyed
            // stretch, giving 5.25 in all.
            duration += (frameCount_ - f) * MeanFrameTime(end, h);
        }
    }
    // This adds the wait before start that is still left, not its range, so the result shrinks as
    // Update uses that wait up.
    return duration + waitBeforeStart_;
}

}  // namespace kol
