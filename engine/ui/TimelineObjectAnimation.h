#pragma once

#include <array>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/ui/KeyFrame.h"
#include "engine/ui/TimelineObject.h"

namespace kol {

// The key-frame tracks of one timeline object and their application at a
// frame position. Each track holds key frames of its own kind sorted by
// frame (equal frames in the order they came); a changed key frame applies
// the current frame again.
class TimelineObjectAnimation : public RefCounter, public KeyFrameEventSink {
public:
    // Starts with the object's default key frames.
    TimelineObjectAnimation(int index, const RefCounterPtr<TimelineObject>& object);
    // Takes the key frames of the "KeyFrame" children of the element instead;
    // throws what reading a key frame throws.
    TimelineObjectAnimation(int index, const RefCounterPtr<TimelineObject>& object, const XmlNode& element);
    ~TimelineObjectAnimation() override;
    TimelineObjectAnimation(const TimelineObjectAnimation&) = delete;
    TimelineObjectAnimation& operator=(const TimelineObjectAnimation&) = delete;

    // Inserts each key frame after those at its frame or earlier; key frames
    // of tracks the object does not support are dropped. Then applies the
    // current frame.
    void AddKeyFrames(const KeyFrameVector& keyFrames);
    // Applies every track at the current frame, coming from the frame applied last.
    void ApplyFrame();
    // The same tracks, copied key frame by key frame, for another object.
    RefCounterPtr<TimelineObjectAnimation> CopyFor(const RefCounterPtr<TimelineObject>& object) const;

    int GetIndex() const { return index_; }
    TimelineObject& GetObject() const { return *object_; }
    const RefCounterPtr<TimelineObject>& GetObjectPtr() const { return object_; }
    const KeyFrameVector& GetTrack(int track) const { return tracks_.at(track); }
    float GetCurrentFrame() const { return currentFrame_; }
    void SetCurrentFrame(float frame) { currentFrame_ = frame; }
    float GetLastAppliedFrame() const { return lastAppliedFrame_; }

    void OnKeyFrameChanged(KeyFrame& keyFrame) override;

private:
    struct WithoutKeyFrames {};

    // Empty tracks, and the object's supported tracks noted.
    TimelineObjectAnimation(int index, const RefCounterPtr<TimelineObject>& object, WithoutKeyFrames);
    bool SupportsTrack(int track) const;
    void Insert(const RefCounterPtr<KeyFrame>& keyFrame);
    void ApplyTrack(const KeyFrameVector& track);

    int index_;
    RefCounterPtr<TimelineObject> object_;
    std::array<bool, kTrackCount> supported_{};
    std::array<KeyFrameVector, kTrackCount> tracks_;
    float currentFrame_ = 0.0f;
    float lastAppliedFrame_ = 0.0f;
    // Declared last: they go before the key frames they listen to.
    std::vector<EventSubscription> keyFrameSubscriptions_;
};

}  // namespace kol
