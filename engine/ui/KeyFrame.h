#pragma once

#include <string>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/ui/TimelineObject.h"

namespace kol {

class KeyFrame;

using KeyFrameVector = std::vector<RefCounterPtr<KeyFrame>>;

class KeyFrameEventSink {
public:
    virtual ~KeyFrameEventSink() = default;

    virtual void OnKeyFrameChanged(KeyFrame& /*keyFrame*/) {}
};

// The value of one animatable property at one frame position of a timeline.
// Each kind belongs to one track (TimelineObject.h); between two key frames
// of a track an object animation interpolates by the kind's rule.
class KeyFrame : public RefCounter {
public:
    // A key frame of the track's kind with the kind's default value; null for
    // a number that names no track.
    static RefCounterPtr<KeyFrame> Create(int track, float frame);
    // The track of a "Type" keyword, compared exactly; -1 for an unknown one.
    static int FindTrack(const std::string& keyword);
    // Builds a key frame from a "KeyFrame" element: "Type", "Frame" and the
    // kind's value keys. Throws "Invalid key frame type: <keyword>." for an
    // unknown type and the XML node error for a missing required key.
    static RefCounterPtr<KeyFrame> ReadFromXml(const XmlNode& element);

    float GetFrame() const { return frame_; }
    void SetFrame(float frame) { frame_ = frame; }
    EventSourceT<KeyFrameEventSink>& GetEvents() { return events_; }

    virtual int GetTrack() const = 0;
    // Appends the key frames a new track of this kind starts with for the object.
    virtual void AddDefaultKeyFrames(TimelineObject& /*object*/, KeyFrameVector& /*keyFrames*/) const {}
    virtual bool IsMandatory() const { return false; }
    // The same kind and value at another frame.
    virtual RefCounterPtr<KeyFrame> CloneAt(float frame) const = 0;
    // Takes the object's current value (component or slot index) when the
    // object is of the kind's class, then tells the listeners.
    virtual void Capture(int index, TimelineObject& object);
    // Sets on the object the track's value at frame t, coming from frame
    // previousT, between the two key frames of this kind (either may be null).
    virtual void Apply(float t, float previousT, const KeyFrame* previous, const KeyFrame* next, int index,
                       TimelineObject& object) const = 0;
    // The value keys, without "Type" and "Frame".
    virtual void SaveSettings(XmlNode& node) const = 0;
    virtual void ReadSettings(const XmlNode& node) = 0;
    void NotifyChanged() { events_.Fire(&KeyFrameEventSink::OnKeyFrameChanged, *this); }

protected:
    explicit KeyFrame(float frame) : frame_(frame) {}
    KeyFrame(const KeyFrame&) = delete;
    KeyFrame& operator=(const KeyFrame&) = delete;

    // Takes the value from an object of the kind's class; nothing for another.
    virtual void CaptureValue(int index, TimelineObject& object) = 0;

private:
    float frame_;
    EventSourceT<KeyFrameEventSink> events_;
};

// Frames and values closer than this count as equal.
inline constexpr float kKeyFrameEpsilon = 0.00001f;

// A key frame's frame with its value, for interpolation.
template <typename Value>
struct KeyValue {
    float frame;
    Value value;
};

// On the line through the two keys, also beyond them; the previous value when
// the frames or the values are within the epsilon. With one key, its value.
// At least one key is given.
float InterpolateScalar(float t, const KeyValue<float>* previous, const KeyValue<float>* next);
// The same rule on both components at once: the previous pair unless the
// frames differ and some component differs.
FloatPoint InterpolatePair(float t, const KeyValue<FloatPoint>* previous, const KeyValue<FloatPoint>* next);
// No interpolation: the previous pair before the next key's frame, the next
// pair from it on.
FloatPoint StepPair(float t, const KeyValue<FloatPoint>* previous, const KeyValue<FloatPoint>* next);

}  // namespace kol
