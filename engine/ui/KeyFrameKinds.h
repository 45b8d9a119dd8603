#pragma once

#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/ui/KeyFrame.h"

namespace kol {

// The value and track of a key frame kind. Derived is the kind itself, made
// from a frame and a value.
template <typename Derived, typename Value, int Track>
class KeyFrameOf : public KeyFrame {
public:
    const Value& GetValue() const { return value_; }
    void SetValue(const Value& value) { value_ = value; }

    int GetTrack() const override { return Track; }
    RefCounterPtr<KeyFrame> CloneAt(float frame) const override { return MakeRef<Derived>(frame, value_); }

protected:
    KeyFrameOf(float frame, const Value& value) : KeyFrame(frame), value_(value) {}

    // The rule's value at t between the keys, which are of this kind.
    template <typename Rule>
    static Value Between(float t, const KeyFrame* previous, const KeyFrame* next, Rule rule) {
        KeyValue<Value> previousValue{};
        KeyValue<Value> nextValue{};
        return rule(t, ToKeyValue(previous, previousValue), ToKeyValue(next, nextValue));
    }

private:
    static const KeyValue<Value>* ToKeyValue(const KeyFrame* key, KeyValue<Value>& out) {
        if (key == nullptr) {
            return nullptr;
        }
        out = {key->GetFrame(), static_cast<const Derived*>(key)->GetValue()};
        return &out;
    }

    Value value_;
};

// Seconds per frame of the animation's speed object; never below 0.001 once applied.
class SpeedKeyFrame : public KeyFrameOf<SpeedKeyFrame, float, kSpeedTrack> {
public:
    static constexpr float kDefaultFrameTime = 1.0f;
    static constexpr float kMinimumFrameTime = 0.001f;

    SpeedKeyFrame(float frame, float frameTime) : KeyFrameOf(frame, frameTime) {}

    void AddDefaultKeyFrames(TimelineObject& object, KeyFrameVector& keyFrames) const override;
    bool IsMandatory() const override { return true; }
    void Apply(float t, float previousT, const KeyFrame* previous, const KeyFrame* next, int index,
               TimelineObject& object) const override;
    void SaveSettings(XmlNode& node) const override;
    // A "FrameTime" that is negative gives the default frame time.
    void ReadSettings(const XmlNode& node) override;

protected:
    void CaptureValue(int index, TimelineObject& object) override;
};

// The position offset slot of the sprite's placement, in world units.
class PositionKeyFrame : public KeyFrameOf<PositionKeyFrame, FloatPoint, kPositionTrack> {
public:
    PositionKeyFrame(float frame, const FloatPoint& position) : KeyFrameOf(frame, position) {}

    void Apply(float t, float previousT, const KeyFrame* previous, const KeyFrame* next, int index,
               TimelineObject& object) const override;
    void SaveSettings(XmlNode& node) const override;
    void ReadSettings(const XmlNode& node) override;

protected:
    void CaptureValue(int index, TimelineObject& object) override;
};

// The sprite's pivot offset, switched rather than interpolated.
class PivotKeyFrame : public KeyFrameOf<PivotKeyFrame, FloatPoint, kPivotTrack> {
public:
    PivotKeyFrame(float frame, const FloatPoint& pivot) : KeyFrameOf(frame, pivot) {}

    void Apply(float t, float previousT, const KeyFrame* previous, const KeyFrame* next, int index,
               TimelineObject& object) const override;
    void SaveSettings(XmlNode& node) const override;
    void ReadSettings(const XmlNode& node) override;

protected:
    void CaptureValue(int index, TimelineObject& object) override;
};

// The rotation component of the sprite's graphic, in degrees.
class RotationKeyFrame : public KeyFrameOf<RotationKeyFrame, float, kRotationTrack> {
public:
    RotationKeyFrame(float frame, float angle) : KeyFrameOf(frame, angle) {}

    void Apply(float t, float previousT, const KeyFrame* previous, const KeyFrame* next, int index,
               TimelineObject& object) const override;
    void SaveSettings(XmlNode& node) const override;
    void ReadSettings(const XmlNode& node) override;

protected:
    void CaptureValue(int index, TimelineObject& object) override;
};

// The scale component of the sprite's graphic.
class ScaleKeyFrame : public KeyFrameOf<ScaleKeyFrame, FloatPoint, kScaleTrack> {
public:
    ScaleKeyFrame(float frame, const FloatPoint& scale) : KeyFrameOf(frame, scale) {}

    void Apply(float t, float previousT, const KeyFrame* previous, const KeyFrame* next, int index,
               TimelineObject& object) const override;
    void SaveSettings(XmlNode& node) const override;
    void ReadSettings(const XmlNode& node) override;

protected:
    void CaptureValue(int index, TimelineObject& object) override;
};

// The alpha component of the sprite's graphic; read within 0..1.
class AlphaKeyFrame : public KeyFrameOf<AlphaKeyFrame, float, kAlphaTrack> {
public:
    AlphaKeyFrame(float frame, float alpha) : KeyFrameOf(frame, alpha) {}

    void Apply(float t, float previousT, const KeyFrame* previous, const KeyFrame* next, int index,
               TimelineObject& object) const override;
    void SaveSettings(XmlNode& node) const override;
    void ReadSettings(const XmlNode& node) override;

protected:
    void CaptureValue(int index, TimelineObject& object) override;
};

// The frame index of the sprite; a new track runs through all its frames.
class SpriteFrameKeyFrame : public KeyFrameOf<SpriteFrameKeyFrame, int, kSpriteFrameTrack> {
public:
    SpriteFrameKeyFrame(float frame, int frameIndex) : KeyFrameOf(frame, frameIndex) {}

    void AddDefaultKeyFrames(TimelineObject& object, KeyFrameVector& keyFrames) const override;
    void Apply(float t, float previousT, const KeyFrame* previous, const KeyFrame* next, int index,
               TimelineObject& object) const override;
    void SaveSettings(XmlNode& node) const override;
    void ReadSettings(const XmlNode& node) override;

protected:
    void CaptureValue(int index, TimelineObject& object) override;
};

// Effects played when the position crosses the key frame in its direction.
struct EffectKeyValue {
    // Forward: fires on the way from an earlier frame; backward: from a later one.
    bool forward = true;
    std::vector<EffectRecord> records;
};

class EffectKeyFrame : public KeyFrameOf<EffectKeyFrame, EffectKeyValue, kEffectTrack> {
public:
    EffectKeyFrame(float frame, const EffectKeyValue& value) : KeyFrameOf(frame, value) {}

    // Takes nothing and tells nobody.
    void Capture(int /*index*/, TimelineObject& /*object*/) override {}
    void Apply(float t, float previousT, const KeyFrame* previous, const KeyFrame* next, int index,
               TimelineObject& object) const override;
    void SaveSettings(XmlNode& node) const override;
    void ReadSettings(const XmlNode& node) override;

    // Whether going from previousT to t crosses the key frame in its direction.
    bool IsCrossed(float previousT, float t) const;

protected:
    void CaptureValue(int /*index*/, TimelineObject& /*object*/) override {}
};

}  // namespace kol
