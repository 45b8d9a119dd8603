/*
 * Tests key frames: the interpolation helpers, creating each kind and reading it from XML with its
 * error messages, saving and reading back, applying values to sprites, to timeline speed and to
 * effects, the default keys of a new track, capturing a value from an object with change events,
 * and cloning to another frame. FramedSprite and RecordingEffect from TimelineTestObjects.h are
 * the targets: the sprite keeps the frame, rate and pivot it is given over a value graphic, and
 * the effect lists what it plays as "sound name" or "particle name".
 */
#include "engine/ui/KeyFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/ui/KeyFrameKinds.h"
#include "engine/ui/testing/TimelineTestObjects.h"

namespace kol {
namespace {

using testing::FramedSprite;
using testing::ParseXml;
using testing::RecordingEffect;
using testing::ThrownMessage;

// Wraps the children in a KeyFrame element and reads them; errors come out as exceptions, which
// ThrownMessage catches below.
RefCounterPtr<KeyFrame> ReadKeyFrame(const std::string& children) {
    return KeyFrame::ReadFromXml(*ParseXml("<KeyFrame>" + children + "</KeyFrame>"));
}

template <typename Kind>
const Kind& As(const RefCounterPtr<KeyFrame>& keyFrame) {
    // A key frame of another kind gives null here, which the expectation reports as a test
    // failure.
    const auto* kind = dynamic_cast<const Kind*>(keyFrame.Get());
    EXPECT_NE(kind, nullptr);
    return *kind;
}

// Position and pivot values read after this call are multiplied by the scale.
void UseGraphicsSetScale(float scale) {
    GraphicsSet set;
    set.name = "Scaled";
    set.scale = scale;
    testing::SetCurrentGraphicsSet(set);
}

class ChangeCounter : public KeyFrameEventSink {
public:
    void OnKeyFrameChanged(KeyFrame& /*keyFrame*/) override { ++changes; }

    int changes = 0;
};

TEST(KeyFrameInterpolation, ScalarsFollowTheLineThroughBothKeysAlsoBeyondThem) {
    const struct {
        KeyValue<float> previous;
        KeyValue<float> next;
        float t;
        float expected;
    } cases[] = {
        {{0.0f, 2.0f}, {10.0f, 4.0f}, 5.0f, 3.0f},
        {{0.0f, 2.0f}, {10.0f, 4.0f}, 15.0f, 5.0f},
        {{0.0f, 2.0f}, {10.0f, 4.0f}, -5.0f, 1.0f},
        // Frames closer than the epsilon count as one: the first value.
        {{3.0f, 0.0f}, {3.000005f, 10.0f}, 3.0f, 0.0f},
        {{3.0f, 0.0f}, {3.000005f, 10.0f}, 20.0f, 0.0f},
        // Values closer than the epsilon give the first value exactly.
        {{0.0f, 1.0f}, {10.0f, 1.000005f}, 5.0f, 1.0f},
        {{2.0f, 10.0f}, {4.0f, 0.0f}, 3.0f, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.t) + " from " + ::testing::PrintToString(c.previous.frame));
        EXPECT_FLOAT_EQ(InterpolateScalar(c.t, &c.previous, &c.next), c.expected);
    }
    // With one neighbour missing, the other's value holds at any t.
    const KeyValue<float> only{4.0f, 7.0f};
    EXPECT_EQ(InterpolateScalar(100.0f, &only, nullptr), 7.0f);
    EXPECT_EQ(InterpolateScalar(-100.0f, nullptr, &only), 7.0f);
}

TEST(KeyFrameInterpolation, PairsMoveBothComponentsUnlessNeitherChanges) {
    const KeyValue<FloatPoint> from{0.0f, {1.0f, 1.0f}};
    const KeyValue<FloatPoint> onlyY{10.0f, {1.0f, 3.0f}};
    // From (1, 1) at frame 0 to (1, 3) at frame 10, y moves 0.2 per frame: 2 at frame 5 and 5 at
    // frame 20, while x stays 1.
    EXPECT_EQ(InterpolatePair(5.0f, &from, &onlyY), (FloatPoint{1.0f, 2.0f}));
    EXPECT_EQ(InterpolatePair(20.0f, &from, &onlyY), (FloatPoint{1.0f, 5.0f}));
    const KeyValue<FloatPoint> nearlyEqual{10.0f, {1.000005f, 0.999995f}};
    EXPECT_EQ(InterpolatePair(5.0f, &from, &nearlyEqual), from.value);
    const KeyValue<FloatPoint> sameFrame{0.000005f, {9.0f, 9.0f}};
    EXPECT_EQ(InterpolatePair(5.0f, &from, &sameFrame), from.value);
    EXPECT_EQ(InterpolatePair(5.0f, nullptr, &onlyY), onlyY.value);
}

TEST(KeyFrameInterpolation, APivotSwitchesAtTheNextKeysFrame) {
    const KeyValue<FloatPoint> first{0.0f, {0.0f, 0.0f}};
    const KeyValue<FloatPoint> second{10.0f, {5.0f, 5.0f}};
    // The previous value holds up to just below the next key's frame and also before the first
    // key; exactly at the next frame the value switches.
    EXPECT_EQ(StepPair(9.99f, &first, &second), first.value);
    EXPECT_EQ(StepPair(10.0f, &first, &second), second.value);
    EXPECT_EQ(StepPair(-3.0f, &first, &second), first.value);
    EXPECT_EQ(StepPair(-3.0f, nullptr, &second), second.value);
}

TEST(KeyFrame, CreateMakesEachTrackWithItsDefaultValue) {
    for (int track = 0; track < kTrackCount; ++track) {
        const RefCounterPtr<KeyFrame> keyFrame = KeyFrame::Create(track, 2.5f);
        ASSERT_TRUE(keyFrame);
        EXPECT_EQ(keyFrame->GetTrack(), track);
        EXPECT_EQ(keyFrame->GetFrame(), 2.5f);
        // Of all the tracks, only the speed track makes mandatory key frames.
        EXPECT_EQ(keyFrame->IsMandatory(), track == kSpeedTrack);
    }
    EXPECT_EQ(As<SpeedKeyFrame>(KeyFrame::Create(kSpeedTrack, 0)).GetValue(), 1.0f);
    EXPECT_EQ(As<ScaleKeyFrame>(KeyFrame::Create(kScaleTrack, 0)).GetValue(), (FloatPoint{1.0f, 1.0f}));
    EXPECT_EQ(As<AlphaKeyFrame>(KeyFrame::Create(kAlphaTrack, 0)).GetValue(), 1.0f);
    EXPECT_TRUE(As<EffectKeyFrame>(KeyFrame::Create(kEffectTrack, 0)).GetValue().forward);
    // Track numbers outside 0 to kTrackCount - 1 create nothing.
    EXPECT_FALSE(KeyFrame::Create(-1, 0.0f));
    EXPECT_FALSE(KeyFrame::Create(kTrackCount, 0.0f));
}

TEST(KeyFrame, TypeKeywordsAreComparedExactly) {
    // The keywords in track order, matched case by case: "Speed" or "sprite frame" is not found,
    // and reading a wrong type raises the message shown.
    const char* keywords[] = {"speed", "position", "pivot",       "rotation",
                              "scale", "alpha",    "spriteframe", "effect"};
    for (int track = 0; track < kTrackCount; ++track) {
        EXPECT_EQ(KeyFrame::FindTrack(keywords[track]), track);
    }
    EXPECT_EQ(KeyFrame::FindTrack("Speed"), -1);
    EXPECT_EQ(KeyFrame::FindTrack("sprite frame"), -1);
    EXPECT_EQ(ThrownMessage([] { ReadKeyFrame("<Type>Alpha</Type><Frame>0</Frame><Alpha>1</Alpha>"); }),
              "Invalid key frame type: Alpha.");
}

TEST(KeyFrame, MissingOrMalformedRequiredKeysRaiseTheNodeError) {
    const struct {
        const char* children;
        const char* key;
    } cases[] = {
        {"<Frame>0</Frame>", "Type"},
        {"<Type>alpha</Type><Alpha>1</Alpha>", "Frame"},
        {"<Type>alpha</Type><Frame>soon</Frame><Alpha>1</Alpha>", "Frame"},
        {"<Type>speed</Type><Frame>0</Frame>", "FrameTime{ff}"},
        {"<Type>rotation</Type><Frame>0</Frame><RotationAngle>left</RotationAngle>", "RotationAngle{ff}"},
        {"<Type>scale</Type><Frame>0</Frame><Scale>2</Scale>", "Scale{ff}"},
        {"<Type>alpha</Type><Frame>0</Frame>", "Alpha{ff}"},
        {"<Type>spriteframe</Type><Frame>0</Frame><FrameIndex>x</FrameIndex>", "FrameIndex{ff}"},
        {"<Type>effect</Type><Frame>0</Frame>", "Effects"},
        {"<Type>effect</Type><Frame>0</Frame><Effects><Effect><EffectType>cadi</EffectType></Effect></"
         "Effects>",
         "EffectString"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        const std::string message = ThrownMessage([&c] { ReadKeyFrame(c.children); });
        // Each case must name its key after the shared prefix; keys ending in {ff} are checked as
        // literal text.
        EXPECT_NE(message.find("XML node error: "), std::string::npos) << message;
        EXPECT_NE(message.find(std::string(". Missing or invalid child: ") + c.key), std::string::npos)
            << message;
    }
}

TEST(KeyFrame, ReadsEachKindsValue) {
    UseGraphicsSetScale(2.0f);
    const RefCounterPtr<KeyFrame> position =
        ReadKeyFrame("<Type>position</Type><Frame>12</Frame><Position>40,-10</Position>");
    EXPECT_EQ(position->GetFrame(), 12.0f);
    EXPECT_EQ(As<PositionKeyFrame>(position).GetValue(), (FloatPoint{80.0f, -20.0f}));
    EXPECT_EQ(
        As<PivotKeyFrame>(ReadKeyFrame("<Type>pivot</Type><Frame>0</Frame><PivotOffset>3,4</PivotOffset>"))
            .GetValue(),
        (FloatPoint{6.0f, 8.0f}));
    // Scales are fractions: not scaled by the graphics set.
    EXPECT_EQ(
        As<ScaleKeyFrame>(ReadKeyFrame("<Type>scale</Type><Frame>0</Frame><Scale>2,0.5</Scale>")).GetValue(),
        (FloatPoint{2.0f, 0.5f}));
    EXPECT_EQ(As<RotationKeyFrame>(
                  ReadKeyFrame("<Type>rotation</Type><Frame>0</Frame><RotationAngle>-45.5</RotationAngle>"))
                  .GetValue(),
              -45.5f);
    EXPECT_EQ(As<SpriteFrameKeyFrame>(
                  ReadKeyFrame("<Type>spriteframe</Type><Frame>0</Frame><FrameIndex>7</FrameIndex>"))
                  .GetValue(),
              7);
    EXPECT_EQ(As<SpeedKeyFrame>(ReadKeyFrame("<Type>speed</Type><Frame>0</Frame><FrameTime>0.25</FrameTime>"))
                  .GetValue(),
              0.25f);
}

TEST(KeyFrame, OptionalPairsThatAreMissingOrMalformedGiveZero) {
    for (const char* value :
         {"", "<Position>5</Position>", "<Position>1,2,3</Position>", "<Position>a,b</Position>"}) {
        SCOPED_TRACE(value);
        // A missing position, one number, three numbers or letters all give (0, 0) instead of an
        // error.
        EXPECT_EQ(
            As<PositionKeyFrame>(ReadKeyFrame(std::string("<Type>position</Type><Frame>0</Frame>") + value))
                .GetValue(),
            (FloatPoint{}));
    }
}

TEST(KeyFrame, AlphaIsReadWithinZeroAndOne) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {{"1.7", 1.0f}, {"1", 1.0f}, {"-3", 0.0f}, {"0", 0.0f}, {"0.25", 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Alpha is clamped into 0 to 1: 1.7 gives 1 and -3 gives 0.
        EXPECT_EQ(As<AlphaKeyFrame>(ReadKeyFrame(std::string("<Type>alpha</Type><Frame>0</Frame><Alpha>") +
                                                 c.text + "</Alpha>"))
                      .GetValue(),
                  c.expected);
    }
}

TEST(KeyFrame, ANegativeFrameTimeIsRefusedWithTheDefault) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {{"-2", 1.0f}, {"0", 0.0f}, {"0.5", 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A negative frame time gives 1, the speed default, while 0 is kept.
        EXPECT_EQ(
            As<SpeedKeyFrame>(ReadKeyFrame(std::string("<Type>speed</Type><Frame>0</Frame><FrameTime>") +
                                           c.text + "</FrameTime>"))
                .GetValue(),
            c.expected);
    }
}

TEST(KeyFrame, EffectRecordsAreParticlesOnlyForTheExactLowerCaseWord) {
    const RefCounterPtr<KeyFrame> keyFrame = ReadKeyFrame(
        "<Type>effect</Type><Frame>4</Frame><Forward>false</Forward><Effects>"
        "<Effect><EffectType>particle</EffectType><EffectString>Sparks</EffectString></Effect>"
        "<Note>not an effect</Note>"
        "<Effect><EffectType>Particle</EffectType><EffectString>Boom</EffectString></Effect>"
        "<Effect><EffectType>cadi</EffectType><EffectString>~Boom</EffectString></Effect>"
        "</Effects>");
    const EffectKeyValue& value = As<EffectKeyFrame>(keyFrame).GetValue();
    EXPECT_FALSE(value.forward);
    const std::vector<EffectRecord> expected{
        {EffectRecord::kParticle, "Sparks"}, {EffectRecord::kSound, "Boom"}, {EffectRecord::kSound, "~Boom"}};
    EXPECT_EQ(value.records, expected);
}

TEST(KeyFrame, SavedValuesReadBackTheSame) {
    UseGraphicsSetScale(2.0f);
    const struct {
        const char* type;
        const char* value;
    } cases[] = {
        {"speed", "<FrameTime>0.125</FrameTime>"},
        {"position", "<Position>40,-10.5</Position>"},
        {"pivot", "<PivotOffset>-3,4</PivotOffset>"},
        {"rotation", "<RotationAngle>90</RotationAngle>"},
        {"scale", "<Scale>1.5,0.25</Scale>"},
        {"alpha", "<Alpha>0.75</Alpha>"},
        {"spriteframe", "<FrameIndex>3</FrameIndex>"},
        {"effect",
         "<Forward>false</Forward><Effects><Effect><EffectType>particle</EffectType><EffectString>Sparks"
         "</EffectString></Effect><Effect><EffectType>cadi</EffectType><EffectString>Click</EffectString>"
         "</Effect></Effects>"},
    };
    // Each value is saved, read back from the save and saved again; the two saved texts must match
    // even with a graphics scale of 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const RefCounterPtr<KeyFrame> original =
            ReadKeyFrame(std::string("<Type>") + c.type + "</Type><Frame>2</Frame>" + c.value);
        RefCounterPtr<XmlNode> saved = XmlFactory::CreateDocument("KeyFrame");
        // SaveSettings writes only the value children, so Type and Frame are added here to make a
        // node that ReadFromXml accepts.
        saved->SetString("Type", c.type);
        saved->SetFloat("Frame", 2.0f);
        original->SaveSettings(*saved);
        RefCounterPtr<XmlNode> savedAgain = XmlFactory::CreateDocument("KeyFrame");
        savedAgain->SetString("Type", c.type);
        savedAgain->SetFloat("Frame", 2.0f);
        KeyFrame::ReadFromXml(*saved)->SaveSettings(*savedAgain);
        EXPECT_EQ(savedAgain->GetText(), saved->GetText());
    }
    RefCounterPtr<XmlNode> position = XmlFactory::CreateDocument("KeyFrame");
    ReadKeyFrame("<Type>position</Type><Frame>2</Frame><Position>40,-10.5</Position>")
        ->SaveSettings(*position);
    // With scale 2, the value read was (80, -21), and saving divides it back to "40, -10.5",
    // writing ", " between the numbers.
    EXPECT_EQ(position->GetText(), "<Position>40, -10.5</Position>");
    RefCounterPtr<XmlNode> forward = XmlFactory::CreateDocument("KeyFrame");
    KeyFrame::Create(kEffectTrack, 0.0f)->SaveSettings(*forward);
    // A default forward effect with no records saves only an empty Effects element, with no
    // Forward element.
    EXPECT_EQ(forward->GetText(), "<Effects></Effects>");
}

TEST(KeyFrame, AnEffectFiresWhenThePositionCrossesItsFrameInItsDirection) {
    const struct {
        bool forward;
        float from;
        float to;
        bool fires;
    } cases[] = {
        {true, 3.5f, 4.5f, true},  {true, 4.0f, 4.2f, true},   {true, 3.0f, 4.0f, false},
        {true, 4.5f, 0.0f, false}, {true, 4.2f, 5.0f, false},  {false, 4.5f, 0.0f, true},
        {false, 4.0f, 3.0f, true}, {false, 3.5f, 4.5f, false}, {false, 4.5f, 4.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " to " + ::testing::PrintToString(c.to) +
                     (c.forward ? " forward" : " backward"));
        const EffectKeyFrame key(4.0f, {c.forward, {{EffectRecord::kSound, "Ding"}}});
        EXPECT_EQ(key.IsCrossed(c.from, c.to), c.fires);
        RecordingEffect effect;
        // The current position comes first and the previous one second; the key is given as the
        // next neighbour with no previous.
        key.Apply(c.to, c.from, nullptr, &key, 1, effect);
        EXPECT_EQ(effect.played.size(), c.fires ? 1u : 0u);
    }
}

TEST(KeyFrame, BothNeighboursOfAnEffectStepAreTestedPreviousFirst) {
    const EffectKeyFrame backward(2.0f, {false, {{EffectRecord::kSound, "Back"}}});
    const EffectKeyFrame forward(3.0f, {true, {{EffectRecord::kParticle, "Ahead"}}});
    RecordingEffect effect;
    // Moving forward from 1 to 3.5, the backward key at 2 is passed over in the wrong direction,
    // so only the forward key at 3 plays.
    backward.Apply(3.5f, 1.0f, &backward, &forward, 1, effect);
    EXPECT_EQ(effect.played, std::vector<std::string>{"particle Ahead"});
    effect.played.clear();
    const EffectKeyFrame both(2.0f, {true, {{EffectRecord::kSound, "First"}}});
    // When both neighbours fire, the previous is played first: "sound First", then "particle
    // Ahead".
    both.Apply(3.5f, 1.0f, &both, &forward, 1, effect);
    EXPECT_EQ(effect.played, (std::vector<std::string>{"sound First", "particle Ahead"}));
}

TEST(KeyFrame, AFrameTimeAtOrBelowTheMinimumBecomesTheMinimum) {
    const SpeedKeyFrame fast(0.0f, 1.0f);
    const SpeedKeyFrame stopped(10.0f, -1.0f);
    const struct {
        float t;
        float expected;
    } cases[] = {{0.0f, 1.0f}, {2.0f, 0.6f}, {5.0f, 0.001f}, {8.0f, 0.001f}, {4.9995f, 0.001f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        // The starting frame time of 7 is always overwritten.
        TimelineSpeed speed(7.0f);
        fast.Apply(c.t, 0.0f, &fast, &stopped, 1, speed);
        EXPECT_FLOAT_EQ(speed.GetFrameTime(), c.expected);
    }
}

TEST(KeyFrame, SpriteKindsSetTheGraphicsComponentOfTheIndex) {
    const RefCounterPtr<FramedSprite> sprite = MakeRef<FramedSprite>(8);
    const RotationKeyFrame turnFrom(0.0f, 0.0f);
    const RotationKeyFrame turnTo(10.0f, 90.0f);
    // Halfway through, rotation 0 to 90 gives 45 in component 2 only, scale (1, 1) to (3, 2) gives
    // (2, 1.5), alpha 1 to 0 over 4 frames gives 0.75 at frame 1, and position reaches a fifth of
    // (100, -50).
    turnFrom.Apply(5.0f, 0.0f, &turnFrom, &turnTo, 2, *sprite);
    EXPECT_EQ(sprite->graphic->GetRotation(2), 45.0f);
    EXPECT_EQ(sprite->graphic->GetRotation(0), 0.0f);
    const ScaleKeyFrame growFrom(0.0f, {1.0f, 1.0f});
    const ScaleKeyFrame growTo(10.0f, {3.0f, 2.0f});
    growFrom.Apply(5.0f, 0.0f, &growFrom, &growTo, 3, *sprite);
    EXPECT_EQ(sprite->graphic->GetScale(3), (FloatPoint{2.0f, 1.5f}));
    const AlphaKeyFrame fadeFrom(0.0f, 1.0f);
    const AlphaKeyFrame fadeTo(4.0f, 0.0f);
    fadeFrom.Apply(1.0f, 0.0f, &fadeFrom, &fadeTo, 1, *sprite);
    EXPECT_EQ(sprite->graphic->GetAlpha(1), 0.75f);
    const PositionKeyFrame moveFrom(0.0f, {0.0f, 0.0f});
    const PositionKeyFrame moveTo(10.0f, {100.0f, -50.0f});
    moveFrom.Apply(2.0f, 0.0f, &moveFrom, &moveTo, 4, *sprite);
    EXPECT_EQ(sprite->graphic->GetPlacement().positions[4], (FloatPoint{20.0f, -10.0f}));
    EXPECT_EQ(sprite->graphic->GetPlacement().positions[1], (FloatPoint{}));
    // An index beyond the placement's slots moves nothing.
    moveFrom.Apply(2.0f, 0.0f, &moveFrom, &moveTo, 5, *sprite);
    moveFrom.Apply(2.0f, 0.0f, &moveFrom, &moveTo, -1, *sprite);
    EXPECT_EQ(sprite->graphic->GetPlacement().positions[0], (FloatPoint{}));
    // Kinds leave objects of other classes alone.
    TimelineSpeed speed(0.5f);
    RecordingEffect effect;
    // Rotation on a speed, alpha on an effect and speed on a sprite change nothing, so the speed
    // keeps 0.5.
    turnFrom.Apply(5.0f, 0.0f, &turnFrom, &turnTo, 1, speed);
    fadeFrom.Apply(5.0f, 0.0f, &fadeFrom, &fadeTo, 1, effect);
    const SpeedKeyFrame slow(0.0f, 2.0f);
    slow.Apply(1.0f, 0.0f, &slow, nullptr, 1, *sprite);
    EXPECT_EQ(speed.GetFrameTime(), 0.5f);
}

TEST(KeyFrame, SpriteFramesAreInterpolatedWithTheirRate) {
    FramedSprite sprite(8);
    const SpriteFrameKeyFrame first(0.0f, 0);
    const SpriteFrameKeyFrame last(14.0f, 7);
    // Index 0 to 7 over frames 0 to 14 is half an index per frame, so frame 3 gives 1.5 with a
    // rate of 0.5.
    first.Apply(3.0f, 0.0f, &first, &last, 1, sprite);
    EXPECT_EQ(sprite.frame, 1.5f);
    EXPECT_EQ(sprite.rate, 0.5f);
    // With no previous key, the sprite holds index 7 with a rate of 0.
    last.Apply(20.0f, 0.0f, nullptr, &last, 1, sprite);
    EXPECT_EQ(sprite.frame, 7.0f);
    EXPECT_EQ(sprite.rate, 0.0f);
    // Keys at one frame give the first index and no rate.
    const SpriteFrameKeyFrame twin(0.0f, 5);
    first.Apply(0.0f, 0.0f, &first, &twin, 1, sprite);
    EXPECT_EQ(sprite.frame, 0.0f);
    EXPECT_EQ(sprite.rate, 0.0f);
}

TEST(KeyFrame, ANewSpriteFrameTrackRunsThroughEveryFrame) {
    FramedSprite sprite(6);
    KeyFrameVector defaults;
    // For a six-frame sprite, a new sprite-frame track gets keys at frame 0 with index 0 and at
    // frame 5 with index 5, one frame per index.
    KeyFrame::Create(kSpriteFrameTrack, 0.0f)->AddDefaultKeyFrames(sprite, defaults);
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0]->GetFrame(), 0.0f);
    EXPECT_EQ(As<SpriteFrameKeyFrame>(defaults[0]).GetValue(), 0);
    EXPECT_EQ(defaults[1]->GetFrame(), 5.0f);
    EXPECT_EQ(As<SpriteFrameKeyFrame>(defaults[1]).GetValue(), 5);
    TimelineSpeed speed(1.0f);
    defaults.clear();
    KeyFrame::Create(kSpriteFrameTrack, 0.0f)->AddDefaultKeyFrames(speed, defaults);
    KeyFrame::Create(kRotationTrack, 0.0f)->AddDefaultKeyFrames(sprite, defaults);
    // A non-sprite target, or a rotation track, adds no defaults.
    EXPECT_TRUE(defaults.empty());
    // A speed track adds one key at frame 0 with speed 1, whatever frame the key that adds it sits
    // at.
    KeyFrame::Create(kSpeedTrack, 3.0f)->AddDefaultKeyFrames(sprite, defaults);
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0]->GetFrame(), 0.0f);
    EXPECT_EQ(As<SpeedKeyFrame>(defaults[0]).GetValue(), 1.0f);
}

TEST(KeyFrame, CaptureTakesTheObjectsValueAndTellsTheListeners) {
    const RefCounterPtr<FramedSprite> sprite = MakeRef<FramedSprite>(4);
    sprite->graphic->SetRotation(30.0f, 2);
    sprite->graphic->SetAlpha(0.5f, 2);
    sprite->graphic->SetScale(2.0f, 3.0f, 2);
    sprite->graphic->GetPlacement().positions[2] = {7.0f, 8.0f};
    sprite->pivot = {1.0f, 2.0f};
    sprite->frame = 2.9f;
    const RefCounterPtr<KeyFrame> rotation = KeyFrame::Create(kRotationTrack, 0.0f);
    ChangeCounter counter;
    // The counter hears change events only while the subscription lives; Reset ends it before the
    // next part of the test.
    EventSubscription rotationSubscription(rotation->GetEvents(), &counter);
    rotation->Capture(2, *sprite);
    EXPECT_EQ(As<RotationKeyFrame>(rotation).GetValue(), 30.0f);
    EXPECT_EQ(counter.changes, 1);
    // Another class gives nothing, but the listeners still hear of it.
    TimelineSpeed speed(0.25f);
    // Capturing from a non-sprite object leaves the value unchanged but still sends a change
    // event.
    rotation->Capture(2, speed);
    EXPECT_EQ(As<RotationKeyFrame>(rotation).GetValue(), 30.0f);
    EXPECT_EQ(counter.changes, 2);
    rotationSubscription.Reset();

    const RefCounterPtr<KeyFrame> kinds[] = {
        KeyFrame::Create(kSpeedTrack, 0.0f), KeyFrame::Create(kPositionTrack, 0.0f),
        KeyFrame::Create(kPivotTrack, 0.0f), KeyFrame::Create(kScaleTrack, 0.0f),
        KeyFrame::Create(kAlphaTrack, 0.0f), KeyFrame::Create(kSpriteFrameTrack, 0.0f),
    };
    // Speed is captured from the TimelineSpeed and the other kinds from component 2 of the sprite;
    // the sprite frame 2.9 is captured as index 2.
    kinds[0]->Capture(2, speed);
    for (size_t i = 1; i < std::size(kinds); ++i) {
        kinds[i]->Capture(2, *sprite);
    }
    EXPECT_EQ(As<SpeedKeyFrame>(kinds[0]).GetValue(), 0.25f);
    EXPECT_EQ(As<PositionKeyFrame>(kinds[1]).GetValue(), (FloatPoint{7.0f, 8.0f}));
    EXPECT_EQ(As<PivotKeyFrame>(kinds[2]).GetValue(), (FloatPoint{1.0f, 2.0f}));
    EXPECT_EQ(As<ScaleKeyFrame>(kinds[3]).GetValue(), (FloatPoint{2.0f, 3.0f}));
    EXPECT_EQ(As<AlphaKeyFrame>(kinds[4]).GetValue(), 0.5f);
    EXPECT_EQ(As<SpriteFrameKeyFrame>(kinds[5]).GetValue(), 2);

    // An effect key frame captures nothing and tells nobody.
    const RefCounterPtr<KeyFrame> effect = KeyFrame::Create(kEffectTrack, 0.0f);
    EventSubscription effectSubscription(effect->GetEvents(), &counter);
    effect->Capture(1, *sprite);
    EXPECT_EQ(counter.changes, 2);
    effectSubscription.Reset();
}

TEST(KeyFrame, CloneAtCopiesTheValueToAnotherFrame) {
    const EffectKeyFrame effect(1.0f, {false, {{EffectRecord::kParticle, "Sparks"}}});
    // The clone moves to the new frame and keeps the forward flag and records unchanged.
    const RefCounterPtr<KeyFrame> copy = effect.CloneAt(6.0f);
    EXPECT_EQ(copy->GetFrame(), 6.0f);
    EXPECT_FALSE(As<EffectKeyFrame>(copy).GetValue().forward);
    EXPECT_EQ(As<EffectKeyFrame>(copy).GetValue().records, effect.GetValue().records);
    const ScaleKeyFrame scale(1.0f, {2.0f, 3.0f});
    EXPECT_EQ(As<ScaleKeyFrame>(scale.CloneAt(0.5f)).GetValue(), (FloatPoint{2.0f, 3.0f}));
}

}  // namespace
}  // namespace kol
