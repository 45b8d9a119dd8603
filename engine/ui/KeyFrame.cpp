/*
 * Creates key frames from a track number or from XML, and holds the interpolation rules the kinds
 * share. ReadFromXml maps the "Type" keyword to a track through the keyword table, lets Create
 * build a key of that kind with its default value, then lets the kind read its own value keys.
 * Capture takes a value from an object and then notifies listeners. The free functions take
 * KeyValue pointers, where null stands for a neighbour that does not exist.
 */
#include "engine/ui/KeyFrame.h"

#include <cmath>

#include "engine/core/base/Exception.h"
#include "engine/ui/KeyFrameKinds.h"
#include "engine/ui/RequiredXmlValues.h"

namespace kol {

namespace {

// The "Type" keywords in track order.
constexpr const char* kTrackKeywords[kTrackCount] = {
    "speed", "position", "pivot", "rotation", "scale", "alpha", "spriteframe", "effect",
};

}  // namespace

// Each default is neutral for its track: no offset, no rotation, unit scale, full alpha, frame
// index 0 and an empty effect value.
RefCounterPtr<KeyFrame> KeyFrame::Create(int track, float frame) {
    switch (track) {
        case kSpeedTrack:
            return MakeRef<SpeedKeyFrame>(frame, SpeedKeyFrame::kDefaultFrameTime);
        case kPositionTrack:
            return MakeRef<PositionKeyFrame>(frame, FloatPoint{});
        case kPivotTrack:
            return MakeRef<PivotKeyFrame>(frame, FloatPoint{});
        case kRotationTrack:
            return MakeRef<RotationKeyFrame>(frame, 0.0f);
        case kScaleTrack:
            return MakeRef<ScaleKeyFrame>(frame, FloatPoint{1.0f, 1.0f});
        case kAlphaTrack:
            return MakeRef<AlphaKeyFrame>(frame, 1.0f);
        case kSpriteFrameTrack:
            return MakeRef<SpriteFrameKeyFrame>(frame, 0);
        case kEffectTrack:
            return MakeRef<EffectKeyFrame>(frame, EffectKeyValue{});
        default:
            return nullptr;
    }
}

int KeyFrame::FindTrack(const std::string& keyword) {
    for (int track = 0; track < kTrackCount; ++track) {
        // The array index is the track number, so kTrackKeywords must stay in the same order as
        // the track constants.
        if (keyword == kTrackKeywords[track]) {
            return track;
        }
    }
    return -1;
}

RefCounterPtr<KeyFrame> KeyFrame::ReadFromXml(const XmlNode& element) {
    const std::string keyword = element.GetStringRequired("Type");
    const int track = FindTrack(keyword);
    if (track < 0) {
        ThrowException("Invalid key frame type: " + keyword + ".");
    }
    // The frame is read before the value keys; ReadSettings then overwrites the default value that
    // Create set.
    RefCounterPtr<KeyFrame> keyFrame = Create(track, ReadRequiredFloat(element, "Frame"));
    keyFrame->ReadSettings(element);
    return keyFrame;
}

void KeyFrame::Capture(int index, TimelineObject& object) {
    CaptureValue(index, object);
    // Listeners are notified even when CaptureValue ignored an object of another class and the
    // value did not change.
    NotifyChanged();
}

float InterpolateScalar(float t, const KeyValue<float>* previous, const KeyValue<float>* next) {
    // When one neighbour is missing, the other's value holds, so the curve is flat before the
    // first key and after the last.
    if (previous == nullptr) {
        return next->value;
    }
    if (next == nullptr) {
        return previous->value;
    }
    const float span = next->frame - previous->frame;
    // This also avoids dividing by a span close to zero when two keys share a frame.
    if (std::fabs(span) < kKeyFrameEpsilon || std::fabs(next->value - previous->value) < kKeyFrameEpsilon) {
        return previous->value;
    }
    // Weighted by distance to each key: keys (0, 10) and (4, 30) give (10*3 + 30*1)/4 = 15 at t =
    // 1, and (10*-2 + 30*6)/4 = 40 at t = 6, beyond the last key.
    return (previous->value * (next->frame - t) + next->value * (t - previous->frame)) / span;
}

FloatPoint InterpolatePair(float t, const KeyValue<FloatPoint>* previous, const KeyValue<FloatPoint>* next) {
    if (previous == nullptr) {
        return next->value;
    }
    if (next == nullptr) {
        return previous->value;
    }
    const FloatPoint& a = previous->value;
    const FloatPoint& b = next->value;
    const float span = next->frame - previous->frame;
    const bool valuesEqual =
        std::fabs(b.x - a.x) < kKeyFrameEpsilon && std::fabs(b.y - a.y) < kKeyFrameEpsilon;
    if (std::fabs(span) < kKeyFrameEpsilon || valuesEqual) {
        return a;
    }
    const float before = next->frame - t;
    const float after = t - previous->frame;
    // Both components share the same weights: (0, 0) at frame 0 and (10, 20) at frame 10 give (5,
    // 10) at t = 5.
    return {(a.x * before + b.x * after) / span, (a.y * before + b.y * after) / span};
}

FloatPoint StepPair(float t, const KeyValue<FloatPoint>* previous, const KeyValue<FloatPoint>* next) {
    if (previous == nullptr) {
        return next->value;
    }
    // The switch happens exactly at the next frame: with keys at 0 and 10, t = 9.99 gives the
    // previous pair and t = 10 the next.
    if (next == nullptr || t < next->frame) {
        return previous->value;
    }
    return next->value;
}

}  // namespace kol
