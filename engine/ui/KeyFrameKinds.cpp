/*
 * Implements each key frame kind: how it sets its track on a timeline object, how it captures the
 * value back, and how it saves and reads its XML keys. Apply and CaptureValue first find the
 * object's class by dynamic_cast and do nothing for an object of another class. Apply turns the
 * two neighbouring keys into one value through Between and one of the interpolation rules.
 * Position and pivot are held scaled by the graphics set and saved unscaled. Effect keys play
 * their records when playback passes their frame.
 */
#include "engine/ui/KeyFrameKinds.h"

#include <cmath>

#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/ui/FloatPair.h"
#include "engine/ui/RequiredXmlValues.h"

namespace kol {

namespace {

// The position offset slot of the graphic's placement that an animation of
// the index writes; null for an index that names no slot.
FloatPoint* FindPositionSlot(CapableGraphic& graphic, int index) {
    // The bounds check guards the array index; a negative or too large index makes Apply and
    // CaptureValue skip the key without any error.
    if (index < 0 || index >= kPlacementOffsetCount) {
        return nullptr;
    }
    return &graphic.GetPlacement().positions[index];
}

// An optional pair in design pixels, scaled by the graphics set; (0, 0) when
// it is missing or malformed.
FloatPoint ReadScaledPair(const XmlNode& node, const std::string& key) {
    bool notFound = false;
    // notFound tells an absent key from a present one; an absent, empty or malformed key all give
    // (0, 0).
    const std::string text = node.GetString(key, std::string(), &notFound);
    FloatPoint pair;
    if (notFound || !ParseFloatPair(text, pair)) {
        return {};
    }
    return {ScaleByGraphicsSet(pair.x), ScaleByGraphicsSet(pair.y)};
}

FloatPoint UnscaleByGraphicsSet(const FloatPoint& pair) {
    // The factor is taken as the scaled value of 1, and each component is divided by it; with a
    // factor of 2, (20, 40) saves as (10, 20).
    const float scale = ScaleByGraphicsSet(1.0f);
    return {pair.x / scale, pair.y / scale};
}

void WritePairChild(XmlNode& node, const std::string& key, const FloatPoint& pair) {
    node.SetString(key, FloatPairToText(pair));
}

TimelineSprite* AsSprite(TimelineObject& object) {
    // Returns null for any object that is not a TimelineSprite; every sprite kind below tests the
    // result before using it.
    return dynamic_cast<TimelineSprite*>(&object);
}

}  // namespace

void SpeedKeyFrame::AddDefaultKeyFrames(TimelineObject& /*object*/, KeyFrameVector& keyFrames) const {
    // A new speed track starts with a single key at frame 0 holding the default frame time,
    // whatever the object.
    keyFrames.push_back(MakeRef<SpeedKeyFrame>(0.0f, kDefaultFrameTime));
}

void SpeedKeyFrame::Apply(float t, float /*previousT*/, const KeyFrame* previous, const KeyFrame* next,
                          int /*index*/, TimelineObject& object) const {
    auto* speed = dynamic_cast<TimelineSpeed*>(&object);
    if (speed == nullptr) {
        return;
    }
    const float frameTime = Between(t, previous, next, InterpolateScalar);
    // The value is held at or above kMinimumFrameTime: 0, a negative interpolated time, or NaN
    // (which fails the comparison) all become the minimum.
    speed->SetFrameTime(frameTime > kMinimumFrameTime ? frameTime : kMinimumFrameTime);
}

void SpeedKeyFrame::SaveSettings(XmlNode& node) const {
    node.SetFloat("FrameTime", GetValue());
}

void SpeedKeyFrame::ReadSettings(const XmlNode& node) {
    const float frameTime = ReadRequiredFloat(node, "FrameTime{ff}");
    // A bad value is replaced rather than refused, e.g. -1 or infinity read as kDefaultFrameTime;
    // 0 is kept here and raised later by Apply.
    SetValue(std::isfinite(frameTime) && frameTime >= 0.0f ? frameTime : kDefaultFrameTime);
}

void SpeedKeyFrame::CaptureValue(int /*index*/, TimelineObject& object) {
    if (auto* speed = dynamic_cast<TimelineSpeed*>(&object)) {
        SetValue(speed->GetFrameTime());
    }
}

void PositionKeyFrame::Apply(float t, float /*previousT*/, const KeyFrame* previous, const KeyFrame* next,
                             int index, TimelineObject& object) const {
    TimelineSprite* sprite = AsSprite(object);
    // The index names the placement offset slot; without a sprite, or with an index outside the
    // slots, nothing is written.
    FloatPoint* slot = sprite != nullptr ? FindPositionSlot(sprite->GetGraphic(), index) : nullptr;
    if (slot != nullptr) {
        *slot = Between(t, previous, next, InterpolatePair);
    }
}

void PositionKeyFrame::SaveSettings(XmlNode& node) const {
    // Saved in unscaled units and scaled again on reading, so a save followed by a read gives back
    // about the held value.
    WritePairChild(node, "Position", UnscaleByGraphicsSet(GetValue()));
}

void PositionKeyFrame::ReadSettings(const XmlNode& node) {
    // A missing or malformed position reads as (0, 0) instead of throwing, unlike the required
    // keys of the other kinds.
    SetValue(ReadScaledPair(node, "Position{ff}"));
}

void PositionKeyFrame::CaptureValue(int index, TimelineObject& object) {
    TimelineSprite* sprite = AsSprite(object);
    const FloatPoint* slot = sprite != nullptr ? FindPositionSlot(sprite->GetGraphic(), index) : nullptr;
    if (slot != nullptr) {
        SetValue(*slot);
    }
}

void PivotKeyFrame::Apply(float t, float /*previousT*/, const KeyFrame* previous, const KeyFrame* next,
                          int /*index*/, TimelineObject& object) const {
    if (TimelineSprite* sprite = AsSprite(object)) {
        // The pivot jumps from key to key through StepPair instead of sliding, and SetPivot takes
        // no component index.
        sprite->SetPivot(Between(t, previous, next, StepPair));
    }
}

void PivotKeyFrame::SaveSettings(XmlNode& node) const {
    WritePairChild(node, "PivotOffset", UnscaleByGraphicsSet(GetValue()));
}

void PivotKeyFrame::ReadSettings(const XmlNode& node) {
    SetValue(ReadScaledPair(node, "PivotOffset{ff}"));
}

void PivotKeyFrame::CaptureValue(int /*index*/, TimelineObject& object) {
    if (TimelineSprite* sprite = AsSprite(object)) {
        SetValue(sprite->GetPivot());
    }
}

void RotationKeyFrame::Apply(float t, float /*previousT*/, const KeyFrame* previous, const KeyFrame* next,
                             int index, TimelineObject& object) const {
    if (TimelineSprite* sprite = AsSprite(object)) {
        // The angle goes to the component index of the animation, the same index CaptureValue
        // reads back.
        sprite->GetGraphic().SetRotation(Between(t, previous, next, InterpolateScalar), index);
    }
}

void RotationKeyFrame::SaveSettings(XmlNode& node) const {
    node.SetFloat("RotationAngle", GetValue());
}

void RotationKeyFrame::ReadSettings(const XmlNode& node) {
    SetValue(ReadRequiredFloat(node, "RotationAngle{ff}"));
}

void RotationKeyFrame::CaptureValue(int index, TimelineObject& object) {
    if (TimelineSprite* sprite = AsSprite(object)) {
        SetValue(sprite->GetGraphic().GetRotation(index));
    }
}

void ScaleKeyFrame::Apply(float t, float /*previousT*/, const KeyFrame* previous, const KeyFrame* next,
                          int index, TimelineObject& object) const {
    if (TimelineSprite* sprite = AsSprite(object)) {
        // Both axes share one rule, so the scale is held as it is whenever both components of the
        // two keys are within the epsilon.
        const FloatPoint scale = Between(t, previous, next, InterpolatePair);
        sprite->GetGraphic().SetScale(scale.x, scale.y, index);
    }
}

void ScaleKeyFrame::SaveSettings(XmlNode& node) const {
    // Scale factors are written and read as they are, with no graphics-set scaling, unlike
    // position and pivot.
    WritePairChild(node, "Scale", GetValue());
}

void ScaleKeyFrame::ReadSettings(const XmlNode& node) {
    SetValue(ReadRequiredPair(node, "Scale{ff}"));
}

void ScaleKeyFrame::CaptureValue(int index, TimelineObject& object) {
    if (TimelineSprite* sprite = AsSprite(object)) {
        SetValue(sprite->GetGraphic().GetScale(index));
    }
}

void AlphaKeyFrame::Apply(float t, float /*previousT*/, const KeyFrame* previous, const KeyFrame* next,
                          int index, TimelineObject& object) const {
    if (TimelineSprite* sprite = AsSprite(object)) {
        sprite->GetGraphic().SetAlpha(Between(t, previous, next, InterpolateScalar), index);
    }
}

void AlphaKeyFrame::SaveSettings(XmlNode& node) const {
    node.SetFloat("Alpha", GetValue());
}

void AlphaKeyFrame::ReadSettings(const XmlNode& node) {
    const float alpha = ReadRequiredFloat(node, "Alpha{ff}");
    // Clamped into [0, 1]: 1.5 reads as 1 and -0.2 as 0.
    SetValue(alpha >= 1.0f ? 1.0f : (alpha <= 0.0f ? 0.0f : alpha));
}

void AlphaKeyFrame::CaptureValue(int index, TimelineObject& object) {
    if (TimelineSprite* sprite = AsSprite(object)) {
        SetValue(sprite->GetGraphic().GetAlpha(index));
    }
}

void SpriteFrameKeyFrame::AddDefaultKeyFrames(TimelineObject& object, KeyFrameVector& keyFrames) const {
    TimelineSprite* sprite = AsSprite(object);
    if (sprite == nullptr) {
        return;
    }
    // A sprite with 5 frames gets keys (frame 0, index 0) and (frame 4, index 4), one index per
    // timeline frame; with 1 frame both keys sit at frame 0.
    const int last = sprite->GetFrameCount() - 1;
    keyFrames.push_back(MakeRef<SpriteFrameKeyFrame>(0.0f, 0));
    keyFrames.push_back(MakeRef<SpriteFrameKeyFrame>(static_cast<float>(last), last));
}

void SpriteFrameKeyFrame::Apply(float t, float /*previousT*/, const KeyFrame* previous, const KeyFrame* next,
                                int /*index*/, TimelineObject& object) const {
    TimelineSprite* sprite = AsSprite(object);
    if (sprite == nullptr) {
        return;
    }
    // Turns an integer frame key into a float KeyValue stored by the caller, so InterpolateScalar
    // can use it; null stays null. The cast relies on both neighbours being keys of this kind.
    const auto asFloat = [](const KeyFrame* key, KeyValue<float>& out) -> const KeyValue<float>* {
        if (key == nullptr) {
            return nullptr;
        }
        out = {key->GetFrame(), static_cast<float>(static_cast<const SpriteFrameKeyFrame*>(key)->GetValue())};
        return &out;
    };
    KeyValue<float> previousIndex{};
    KeyValue<float> nextIndex{};
    const KeyValue<float>* from = asFloat(previous, previousIndex);
    const KeyValue<float>* to = asFloat(next, nextIndex);
    float rate = 0.0f;
    // Keys at one frame give no rate rather than an infinite one.
    if (from != nullptr && to != nullptr && std::fabs(to->frame - from->frame) >= kKeyFrameEpsilon) {
        // The rate is frame indices per timeline frame: keys (0, 0) and (10, 5) give 0.5, passed
        // along with the frame.
        rate = (to->value - from->value) / (to->frame - from->frame);
    }
    // The fractional frame goes to the sprite without rounding; in the same example t = 4 gives
    // 2.0.
    sprite->SetFrame(InterpolateScalar(t, from, to), rate);
}

void SpriteFrameKeyFrame::SaveSettings(XmlNode& node) const {
    node.SetInt("FrameIndex", GetValue());
}

void SpriteFrameKeyFrame::ReadSettings(const XmlNode& node) {
    SetValue(ReadRequiredInt(node, "FrameIndex{ff}"));
}

void SpriteFrameKeyFrame::CaptureValue(int /*index*/, TimelineObject& object) {
    if (TimelineSprite* sprite = AsSprite(object)) {
        // The cast truncates toward zero, so a sprite at frame 2.7 is captured as index 2.
        SetValue(static_cast<int>(sprite->GetFrame()));
    }
}

void EffectKeyFrame::Apply(float t, float previousT, const KeyFrame* previous, const KeyFrame* next,
                           int /*index*/, TimelineObject& object) const {
    auto* effect = dynamic_cast<TimelineEffect*>(&object);
    if (effect == nullptr) {
        return;
    }
    // Both neighbours are tested, because one step from previousT to t can pass either key's
    // frame; each one fires at most once per call.
    for (const KeyFrame* key : {previous, next}) {
        const auto* effectKey = static_cast<const EffectKeyFrame*>(key);
        if (effectKey != nullptr && effectKey->IsCrossed(previousT, t)) {
            effect->PlayEffects(effectKey->GetValue().records);
        }
    }
}

bool EffectKeyFrame::IsCrossed(float previousT, float t) const {
    const float frame = GetFrame();
    // The windows are half-open. A forward key at frame 5 fires for a step from 5 to 6, not from 4
    // to 5; a backward key fires for a step from 5 to 4, not from 6 to 5.
    if (GetValue().forward) {
        return previousT <= frame && frame < t;
    }
    return t < frame && frame <= previousT;
}

void EffectKeyFrame::SaveSettings(XmlNode& node) const {
    // Forward is written only when it is false, which matches the read default of true, so forward
    // keys are saved without it.
    if (!GetValue().forward) {
        node.SetBool("Forward", false);
    }
    RefCounterPtr<XmlNode> effects = node.AddChild("Effects");
    for (const EffectRecord& record : GetValue().records) {
        RefCounterPtr<XmlNode> effect = effects->AddChild("Effect");
        effect->SetString("EffectType", record.type == EffectRecord::kParticle ? "particle" : "cadi");
        effect->SetString("EffectString", record.name);
    }
}

void EffectKeyFrame::ReadSettings(const XmlNode& node) {
    EffectKeyValue value;
    value.forward = node.GetBool("Forward", true);
    RefCounterPtr<XmlNode> effects;
    if (!node.FindChild("Effects", effects)) {
        // A missing "Effects" child raises the XML node error, while an empty one gives a key with
        // no records.
        RaiseXmlNodeError(node, "Effects");
    }
    for (RefCounterPtr<XmlNode> effect = effects->GetFirstChildElement(); effect;
         effect = effect->GetNextSiblingElement()) {
        // Child elements with any other name are skipped rather than refused.
        if (effect->GetName() != "Effect") {
            continue;
        }
        EffectRecord record;
        record.name = effect->GetStringRequired("EffectString");
        // Any EffectType other than "particle" reads as a sound, so "cadi" and unknown words give
        // the same result.
        record.type = effect->GetStringRequired("EffectType") == "particle" ? EffectRecord::kParticle
                                                                            : EffectRecord::kSound;
        value.records.push_back(std::move(record));
    }
    // The value is set once at the end, so a required key that throws leaves the key frame's
    // previous value.
    SetValue(value);
}

}  // namespace kol
