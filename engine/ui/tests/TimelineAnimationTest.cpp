/*
 * Checks the timeline animation, whose position in frames advances by each step divided by the
 * current frame time. It can wait before the start and after each looped pass, and its key frames
 * drive a bound sprite and effect. The helpers below assemble the XML element, and ReadTimeline
 * binds the test sprite or recording effect before reading the settings. The speed object's
 * animation comes first in the list, followed by those of the objects bound.
 */
#include "engine/ui/TimelineAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/ui/KeyFrameKinds.h"
#include "engine/ui/testing/TimelineTestObjects.h"

namespace kol {
namespace {

using testing::FramedSprite;
using testing::ParseXml;
using testing::RecordingEffect;

// A "TimelineAnimation" element of the values and object animations given.
std::string Timeline(const std::string& content) {
    return "<TimelineAnimation>" + content + "</TimelineAnimation>";
}

std::string ObjectAnimation(const std::string& objectId, const std::string& keyFrames) {
    return "<ObjectAnimation><ObjectId>" + objectId + "</ObjectId>" + keyFrames + "</ObjectAnimation>";
}

std::string SpeedKey(float frame, float frameTime) {
    // std::to_string writes floats with six decimals, such as 0.500000, and the settings reader
    // takes them as numbers.
    return "<KeyFrame><Type>speed</Type><Frame>" + std::to_string(frame) + "</Frame><FrameTime>" +
           std::to_string(frameTime) + "</FrameTime></KeyFrame>";
}

std::string RotationKey(float frame, float angle) {
    return "<KeyFrame><Type>rotation</Type><Frame>" + std::to_string(frame) + "</Frame><RotationAngle>" +
           std::to_string(angle) + "</RotationAngle></KeyFrame>";
}

std::string EffectKey(float frame, const std::string& sound) {
    // A played effect key is logged by the recording effect as sound followed by its string.
    return "<KeyFrame><Type>effect</Type><Frame>" + std::to_string(frame) +
           "</Frame><Effects><Effect><EffectType>cadi</EffectType><EffectString>" + sound +
           "</EffectString></Effect></Effects></KeyFrame>";
}

RefCounterPtr<TimelineAnimation> ReadTimeline(const std::string& content,
                                              const RefCounterPtr<TimelineSprite>& sprite = nullptr,
                                              const RefCounterPtr<TimelineEffect>& effect = nullptr) {
    RefCounterPtr<TimelineAnimation> animation = MakeRef<TimelineAnimation>();
    // Binding comes before ReadSettings, because animations for unbound objects are dropped while
    // reading.
    if (sprite) {
        animation->BindSprite(sprite);
    }
    if (effect) {
        animation->BindEffect(effect);
    }
    animation->ReadSettings(*ParseXml(Timeline(content)));
    return animation;
}

TEST(TimelineAnimation, ANewAnimationRunsTenFramesOfOneSecond) {
    const RefCounterPtr<TimelineAnimation> animation = MakeRef<TimelineAnimation>();
    // A fresh animation has 10 frames of 1 second, and its one object animation is the speed
    // object with a single key.
    EXPECT_EQ(animation->GetFrameCount(), 10.0f);
    EXPECT_EQ(animation->GetSpeed().GetFrameTime(), 1.0f);
    ASSERT_EQ(animation->GetObjectAnimations().size(), 1u);
    EXPECT_EQ(&animation->GetObjectAnimations()[0]->GetObject(), &animation->GetSpeed());
    EXPECT_EQ(animation->GetObjectAnimations()[0]->GetTrack(kSpeedTrack).size(), 1u);
    EXPECT_EQ(animation->GetIndex(), 1);
    EXPECT_EQ(animation->GetSpeedFactor(), 1.0f);

    animation->Update(3.5f);
    EXPECT_EQ(animation->GetPosition(), 3.5f);
    EXPECT_FALSE(animation->IsFinished());
    // A step past the end stops 0.00001 short of frame 10 and marks the animation finished; later
    // steps leave it there until Rewind.
    animation->Update(10.0f);
    EXPECT_EQ(animation->GetPosition(), 10.0f - 0.00001f);
    EXPECT_TRUE(animation->IsFinished());
    animation->Update(5.0f);
    EXPECT_EQ(animation->GetPosition(), 10.0f - 0.00001f);
    animation->Rewind();
    EXPECT_EQ(animation->GetPosition(), 0.0f);
    EXPECT_FALSE(animation->IsFinished());
}

TEST(TimelineAnimation, StepsThatAreNotPositiveMoveNothing) {
    const RefCounterPtr<TimelineAnimation> animation = MakeRef<TimelineAnimation>();
    animation->Update(2.0f);
    // Zero, negative and NaN steps each leave the position at 2.
    for (float step : {0.0f, -1.0f, std::nanf("")}) {
        animation->Update(step);
        EXPECT_EQ(animation->GetPosition(), 2.0f);
    }
}

TEST(TimelineAnimation, ALoopStartsAgainWithTheRestOfTheStep) {
    const RefCounterPtr<TimelineAnimation> animation = ReadTimeline(
        "<FrameCount>4</FrameCount><Loop>true</Loop>" + ObjectAnimation("TimelineSpeed", SpeedKey(0, 0.5f)));
    ASSERT_EQ(animation->GetSpeed().GetFrameTime(), 0.5f);
    // Four frames of 0.5 seconds make a 2-second pass. Of 2.5 seconds, 0.5 remain after wrapping,
    // which is one frame; 6 seconds are three whole passes and return to frame 1.
    animation->Update(2.5f);
    EXPECT_FLOAT_EQ(animation->GetPosition(), 1.0f);
    EXPECT_FALSE(animation->IsFinished());
    animation->Update(6.0f);
    EXPECT_FLOAT_EQ(animation->GetPosition(), 1.0f);
}

TEST(TimelineAnimation, TheWaitBeforeTheStartComesFirst) {
    const RefCounterPtr<TimelineAnimation> animation =
        ReadTimeline("<WaitBeforeStartMin>2</WaitBeforeStartMin><WaitBeforeStartMax>2</WaitBeforeStartMax>");
    // Equal minimum and maximum make the wait exactly 2 seconds, and Play arms it.
    animation->Play();
    EXPECT_EQ(animation->GetWaitBeforeStart(), 2.0f);
    animation->Update(1.0f);
    EXPECT_EQ(animation->GetPosition(), 0.0f);
    EXPECT_EQ(animation->GetWaitBeforeStart(), 1.0f);
    // The remaining 1 second of wait is used first, and only the other 0.5 moves the position.
    animation->Update(1.5f);
    EXPECT_EQ(animation->GetPosition(), 0.5f);
    // Rewinding does not wait again; playing does.
    animation->Rewind();
    animation->Update(1.0f);
    EXPECT_EQ(animation->GetPosition(), 1.0f);
    // Play arms the wait again, so the next second is spent waiting at 0.
    animation->Play();
    animation->Update(1.0f);
    EXPECT_EQ(animation->GetPosition(), 0.0f);
}

TEST(TimelineAnimation, ALoopPausesAfterEachPass) {
    const RefCounterPtr<TimelineAnimation> animation = ReadTimeline(
        "<FrameCount>2</FrameCount><Loop>1</Loop><WaitAfterPlayMin>1</WaitAfterPlayMin>"
        "<WaitAfterPlayMax>1</WaitAfterPlayMax>");
    EXPECT_EQ(animation->GetWaitAfterPlay(), 1.0f);
    // Loop 1 reads as true. Of 2.5 seconds, 2 end the pass just short of 2, and 0.5 go into the
    // wait. The next second finishes the wait, plays 0.5 frames and re-arms the wait.
    animation->Update(2.5f);
    EXPECT_EQ(animation->GetPosition(), 2.0f - 0.00001f);
    EXPECT_EQ(animation->GetWaitAfterPlay(), 0.5f);
    animation->Update(1.0f);
    EXPECT_EQ(animation->GetPosition(), 0.5f);
    EXPECT_EQ(animation->GetWaitAfterPlay(), 1.0f);
    EXPECT_FALSE(animation->IsFinished());
}

TEST(TimelineAnimation, AdvancesWithTheFrameTimeOfThePreviousPosition) {
    const RefCounterPtr<TimelineAnimation> animation =
        ReadTimeline(ObjectAnimation("TimelineSpeed", SpeedKey(0, 1.0f) + SpeedKey(2, 0.5f)));
    // The frame time is taken where the step starts. At 1 it is 0.75, halfway between 1 and 0.5,
    // so 0.75 seconds move exactly one frame.
    animation->Update(1.0f);
    EXPECT_EQ(animation->GetPosition(), 1.0f);
    EXPECT_EQ(animation->GetSpeed().GetFrameTime(), 0.75f);
    animation->Update(0.75f);
    EXPECT_EQ(animation->GetPosition(), 2.0f);
    EXPECT_EQ(animation->GetSpeed().GetFrameTime(), 0.5f);
}

TEST(TimelineAnimation, ALoopThatTakesNoTimeEndsTheStep) {
    for (const char* frameCount : {"0", "0.00001", "0.000005"}) {
        SCOPED_TRACE(frameCount);
        const RefCounterPtr<TimelineAnimation> animation =
            ReadTimeline(std::string("<FrameCount>") + frameCount + "</FrameCount><Loop>true</Loop>");
        // A pass no longer than the 0.00001 end margin cannot advance, so the update ends at 0
        // rather than looping without end.
        animation->Update(1.0f);
        EXPECT_EQ(animation->GetPosition(), 0.0f);
        EXPECT_FALSE(animation->IsFinished());
    }
}

TEST(TimelineAnimation, ALargeStepOnAShortLoopPlaysAThousandPassesAtMost) {
    RefCounterPtr<RecordingEffect> effect = MakeRef<RecordingEffect>();
    // One pass of 0.01 frames lasts 0.01 seconds, so 3000 seconds would be 300000 passes. The
    // update stops after 1000, each playing the key at 0.005 once.
    const RefCounterPtr<TimelineAnimation> animation =
        ReadTimeline("<FrameCount>0.01</FrameCount><Loop>true</Loop>" +
                         ObjectAnimation("TimelineEffect", EffectKey(0.005f, "Tick")),
                     nullptr, effect);
    // A step that would hold three hundred thousand passes.
    animation->Update(3000.0f);
    EXPECT_GE(animation->GetPosition(), 0.0f);
    EXPECT_LT(animation->GetPosition(), 0.01f);
    EXPECT_EQ(effect->played.size(), 1000u);
    // The loop goes on with the next step.
    animation->Update(3000.0f);
    EXPECT_EQ(effect->played.size(), 2000u);
}

TEST(TimelineAnimation, EachPassOfALoopPlaysItsEffects) {
    RefCounterPtr<RecordingEffect> effect = MakeRef<RecordingEffect>();
    const RefCounterPtr<TimelineAnimation> animation =
        ReadTimeline("<FrameCount>4</FrameCount><Loop>true</Loop>" +
                         ObjectAnimation("TimelineEffect", EffectKey(2, "Tick")),
                     nullptr, effect);
    // Nine seconds over 4-frame passes make two whole passes, each crossing the key at frame 2,
    // and 1 frame into the third.
    animation->Update(9.0f);
    EXPECT_EQ(animation->GetPosition(), 1.0f);
    EXPECT_EQ(effect->played, (std::vector<std::string>{"sound Tick", "sound Tick"}));
}

TEST(TimelineAnimation, ANegativeFrameCountIsRefusedWithTheDefault) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {{"-4", 10.0f}, {"1e39", 10.0f}, {"0", 0.0f}, {"7.5", 7.5f}};
    // -4 and 1e39, which exceeds float range, are refused and leave 10; 0 is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadTimeline(std::string("<FrameCount>") + c.text + "</FrameCount>")->GetFrameCount(),
                  c.expected);
    }
    const RefCounterPtr<TimelineAnimation> looping =
        ReadTimeline("<FrameCount>-4</FrameCount><Loop>true</Loop>");
    // With the default 10 frames, 12 seconds wrap once and leave 2.
    looping->Update(12.0f);
    EXPECT_EQ(looping->GetPosition(), 2.0f);
}

TEST(TimelineAnimation, TheDisplayScaleShowsAllFramesInAtLeastTwoHundredUnits) {
    const struct {
        const char* content;
        float expected;
    } cases[] = {
        {"", 20.0f},
        {"<FrameDisplayScale>50</FrameDisplayScale>", 50.0f},
        {"<FrameDisplayScale>20</FrameDisplayScale>", 20.0f},
        {"<FrameDisplayScale>5</FrameDisplayScale>", 20.0f},
        {"<FrameDisplayScale>20000</FrameDisplayScale>", 10000.0f},
        {"<FrameCount>0.5</FrameCount><FrameDisplayScale>100</FrameDisplayScale>", 200.0f},
        {"<FrameCount>400</FrameCount>", 0.5f},
        {"<FrameCount>1000000</FrameCount><FrameDisplayScale>-3</FrameDisplayScale>", 0.0002f},
    };
    // With ten frames the floor is 200/10 = 20, so 5 and no value both give 20. 400 frames give
    // 0.5, and 20000 is cut to 10000. Half a frame gives 200, as one frame would. A negative value
    // over a million frames gives 0.0002.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_FLOAT_EQ(ReadTimeline(c.content)->GetDisplayScale(), c.expected);
    }
}

TEST(TimelineAnimation, TheDisplayScaleDoesNotChangeTheTiming) {
    const RefCounterPtr<TimelineAnimation> animation =
        ReadTimeline("<FrameDisplayScale>500</FrameDisplayScale>");
    // The display scale leaves the timing alone: 3 seconds are still 3 frames, and the duration
    // stays 10.
    animation->Update(3.0f);
    EXPECT_EQ(animation->GetPosition(), 3.0f);
    EXPECT_EQ(animation->GetDuration(), 10.0f);
}

TEST(TimelineAnimation, TheDurationFollowsTheSpeedTrack) {
    const struct {
        const char* name;
        std::string content;
        float expected;
    } cases[] = {
        {"steady", ObjectAnimation("TimelineSpeed", SpeedKey(0, 1) + SpeedKey(4, 1)), 10.0f},
        {"slowing down", ObjectAnimation("TimelineSpeed", SpeedKey(0, 1) + SpeedKey(10, 0.5f)), 20.0f / 3.0f},
        {"one key", ObjectAnimation("TimelineSpeed", SpeedKey(3, 0.5f)), 5.0f},
        {"no key", ObjectAnimation("TimelineSpeed", ""), 0.0f},
        {"waiting first",
         "<WaitBeforeStartMin>2</WaitBeforeStartMin><WaitBeforeStartMax>2</WaitBeforeStartMax>" +
             ObjectAnimation("TimelineSpeed", SpeedKey(0, 1) + SpeedKey(4, 1)),
         12.0f},
        // Before the first key the first frame time counts; after the last
        // the line through the last two goes on.
        {"late keys", ObjectAnimation("TimelineSpeed", SpeedKey(2, 1) + SpeedKey(6, 2)),
         2.0f + 4.0f * 4.0f / 3.0f + 4.0f * 2.0f / (1.0f / 3.0f + 0.5f)},
        {"looping",
         "<Loop>true</Loop><WaitAfterPlayMin>3</WaitAfterPlayMin><WaitAfterPlayMax>3</WaitAfterPlayMax>",
         10.0f},
    };
    // Each stretch between keys lasts its frames times the harmonic mean of its end frame times:
    // slowing from 1 to 0.5 gives 10 × 2/(1 + 2) = 20/3. A single key gives 10 × 0.5 = 5, and no
    // key gives 0. A wait before the start adds 2, but a wait after play adds nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ReadTimeline(c.content)->GetDuration(), c.expected, 0.0001f);
    }
}

TEST(TimelineAnimation, BindingASpriteTakesItsFrameCountUntilTheSettingsAreRead) {
    RefCounterPtr<TimelineAnimation> animation = MakeRef<TimelineAnimation>();
    // A bound sprite supplies the frame count, 6, and takes index 1; an effect takes index 2 and
    // leaves the count alone.
    animation->BindSprite(MakeRef<FramedSprite>(6));
    EXPECT_EQ(animation->GetFrameCount(), 6.0f);
    EXPECT_EQ(animation->FindSpriteAnimation(), 1);
    EXPECT_EQ(animation->FindEffectAnimation(), -1);
    animation->BindEffect(MakeRef<RecordingEffect>());
    EXPECT_EQ(animation->GetFrameCount(), 6.0f);
    EXPECT_EQ(animation->FindEffectAnimation(), 2);
    // A second sprite takes the first one's place.
    const RefCounterPtr<FramedSprite> second = MakeRef<FramedSprite>(3);
    animation->BindSprite(second);
    EXPECT_EQ(animation->GetFrameCount(), 3.0f);
    ASSERT_EQ(animation->GetObjectAnimations().size(), 3u);
    EXPECT_EQ(&animation->GetObjectAnimations()[1]->GetObject(), second.Get());
    animation->ReadSettings(*ParseXml(Timeline("")));
    EXPECT_EQ(animation->GetFrameCount(), 10.0f);
}

TEST(TimelineAnimation, AnObjectAnimationOfAnUnboundObjectIsIgnored) {
    // With no sprite bound, its animation is skipped and only the speed one remains.
    const RefCounterPtr<TimelineAnimation> animation =
        ReadTimeline(ObjectAnimation("TimelineSprite", RotationKey(0, 45)) +
                     ObjectAnimation("TimelineSpeed", SpeedKey(0, 0.25f)));
    ASSERT_EQ(animation->GetObjectAnimations().size(), 1u);
    EXPECT_EQ(animation->GetSpeed().GetFrameTime(), 0.25f);
}

TEST(TimelineAnimation, TheFirstMatchingObjectAnimationIsRead) {
    const RefCounterPtr<FramedSprite> sprite = MakeRef<FramedSprite>(1);
    // Of two animations for the same object, only the first, 45 degrees, is applied.
    ReadTimeline(ObjectAnimation("TimelineSprite", RotationKey(0, 45)) +
                     ObjectAnimation("TimelineSprite", RotationKey(0, 90)),
                 sprite);
    EXPECT_EQ(sprite->graphic->GetRotation(1), 45.0f);
}

TEST(TimelineAnimation, KeyFramesOfTracksTheObjectLacksAreDropped) {
    const std::string keys =
        RotationKey(0, 10) +
        "<KeyFrame><Type>spriteframe</Type><Frame>0</Frame><FrameIndex>0</FrameIndex></KeyFrame>"
        "<KeyFrame><Type>speed</Type><Frame>0</Frame><FrameTime>9</FrameTime></KeyFrame>";
    // A one-frame sprite keeps the rotation key but drops the sprite-frame and speed keys; with
    // two frames the sprite-frame key stays.
    const RefCounterPtr<TimelineAnimation> single =
        ReadTimeline(ObjectAnimation("TimelineSprite", keys), MakeRef<FramedSprite>(1));
    const TimelineObjectAnimation& singleFrame = *single->GetObjectAnimations()[1];
    EXPECT_EQ(singleFrame.GetTrack(kRotationTrack).size(), 1u);
    EXPECT_TRUE(singleFrame.GetTrack(kSpriteFrameTrack).empty());
    EXPECT_TRUE(singleFrame.GetTrack(kSpeedTrack).empty());
    const RefCounterPtr<TimelineAnimation> framed =
        ReadTimeline(ObjectAnimation("TimelineSprite", keys), MakeRef<FramedSprite>(2));
    EXPECT_EQ(framed->GetObjectAnimations()[1]->GetTrack(kSpriteFrameTrack).size(), 1u);
}

TEST(TimelineAnimation, FrameZeroIsAppliedWhenTheAnimationIsRead) {
    const RefCounterPtr<FramedSprite> sprite = MakeRef<FramedSprite>(4);
    const RefCounterPtr<TimelineAnimation> animation =
        ReadTimeline(ObjectAnimation("TimelineSprite", RotationKey(0, 30) + RotationKey(10, 130)), sprite);
    // Reading applies frame 0 at once, giving 30; at frame 5 the rotation is halfway to 130, so
    // 80.
    EXPECT_EQ(sprite->graphic->GetRotation(1), 30.0f);
    animation->Update(5.0f);
    EXPECT_EQ(sprite->graphic->GetRotation(1), 80.0f);
}

TEST(TimelineAnimation, ABoundSpriteRunsThroughItsFramesUntilTheDataSaysOtherwise) {
    const RefCounterPtr<FramedSprite> sprite = MakeRef<FramedSprite>(4);
    RefCounterPtr<TimelineAnimation> animation = MakeRef<TimelineAnimation>();
    animation->BindSprite(sprite);
    // Bound without settings, the sprite's frame follows the position at rate 1; after settings
    // with no sprite-frame keys it stays at 1.5.
    EXPECT_EQ(sprite->frame, 0.0f);
    EXPECT_EQ(sprite->rate, 1.0f);
    animation->Update(1.5f);
    EXPECT_EQ(sprite->frame, 1.5f);
    // Without sprite-frame keys in the data nothing moves the frames any more.
    animation->ReadSettings(*ParseXml(Timeline(ObjectAnimation("TimelineSprite", RotationKey(0, 0)))));
    animation->Update(2.5f);
    EXPECT_EQ(sprite->frame, 1.5f);
}

TEST(TimelineAnimation, BeforeTheFirstKeyTheObjectKeepsItsValueUnlessThePositionWentBack) {
    const RefCounterPtr<FramedSprite> sprite = MakeRef<FramedSprite>(1);
    sprite->graphic->SetRotation(7.0f, 1);
    const RefCounterPtr<TimelineAnimation> animation =
        ReadTimeline(ObjectAnimation("TimelineSprite", RotationKey(2, 10) + RotationKey(4, 20)), sprite);
    // The set 7 stays until the position passes frame 2. At 3 the rotation is 15, and at 6 the
    // line through the keys continues to 30. Going back to 1 follows the same line down to 5.
    EXPECT_EQ(sprite->graphic->GetRotation(1), 7.0f);
    animation->Update(1.0f);
    EXPECT_EQ(sprite->graphic->GetRotation(1), 7.0f);
    animation->Update(2.0f);
    EXPECT_EQ(sprite->graphic->GetRotation(1), 15.0f);
    animation->Update(3.0f);
    EXPECT_EQ(sprite->graphic->GetRotation(1), 30.0f);
    animation->SetFrame(1.0f);
    EXPECT_EQ(sprite->graphic->GetRotation(1), 5.0f);
}

TEST(TimelineAnimation, AChangedKeyFrameIsAppliedAtOnce) {
    const RefCounterPtr<FramedSprite> sprite = MakeRef<FramedSprite>(1);
    const RefCounterPtr<TimelineAnimation> animation =
        ReadTimeline(ObjectAnimation("TimelineSprite", RotationKey(0, 0) + RotationKey(10, 100)), sprite);
    animation->Update(5.0f);
    ASSERT_EQ(sprite->graphic->GetRotation(1), 50.0f);
    auto& last =
        static_cast<RotationKeyFrame&>(*animation->GetObjectAnimations()[1]->GetTrack(kRotationTrack)[1]);
    // NotifyChanged recomputes frame 5 from 0 and the new 200, giving 100.
    last.SetValue(200.0f);
    last.NotifyChanged();
    EXPECT_EQ(sprite->graphic->GetRotation(1), 100.0f);
}

TEST(TimelineAnimation, TheIndexChoosesTheComponentsOfLaterObjectAnimations) {
    const RefCounterPtr<FramedSprite> sprite = MakeRef<FramedSprite>(1);
    RefCounterPtr<TimelineAnimation> animation = MakeRef<TimelineAnimation>();
    // With index 3 the keys write rotation component 3, leaving component 1 at 0.
    animation->SetIndex(3);
    animation->BindSprite(sprite);
    animation->ReadSettings(*ParseXml(Timeline(ObjectAnimation("TimelineSprite", RotationKey(0, 25)))));
    EXPECT_EQ(sprite->graphic->GetRotation(3), 25.0f);
    EXPECT_EQ(sprite->graphic->GetRotation(1), 0.0f);
}

TEST(TimelineAnimation, ACloneKeepsTheTimelineForOtherObjects) {
    const std::string content =
        "<FrameCount>6</FrameCount><Loop>true</Loop><FrameDisplayScale>70</FrameDisplayScale>"
        "<WaitAfterPlayMin>0.5</WaitAfterPlayMin><WaitAfterPlayMax>0.5</WaitAfterPlayMax>" +
        ObjectAnimation("TimelineSprite", RotationKey(0, 10) + RotationKey(6, 70)) +
        ObjectAnimation("TimelineEffect", EffectKey(1, "Click"));
    RefCounterPtr<TimelineAnimation> source =
        ReadTimeline(content, MakeRef<FramedSprite>(1), MakeRef<RecordingEffect>());
    source->SetSpeedFactor(2.0f);
    source->SetIndex(4);
    const RefCounterPtr<FramedSprite> sprite = MakeRef<FramedSprite>(9);
    const RefCounterPtr<RecordingEffect> effect = MakeRef<RecordingEffect>();
    // The clone copies frame count, loop, display scale, wait and speed factor, but its index
    // restarts at 1. At frame 3 the new sprite shows 10 + 60 × 3/6 = 40, and the key at frame 1
    // has played on the new effect.
    const RefCounterPtr<TimelineAnimation> copy = source->Clone(sprite, effect);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFrameCount(), 6.0f);
    EXPECT_TRUE(copy->IsLooping());
    EXPECT_EQ(copy->GetDisplayScale(), 70.0f);
    EXPECT_EQ(copy->GetWaitAfterPlay(), 0.5f);
    EXPECT_EQ(copy->GetSpeedFactor(), 2.0f);
    EXPECT_EQ(copy->GetIndex(), 1);
    EXPECT_EQ(sprite->graphic->GetRotation(1), 10.0f);
    copy->Update(3.0f);
    EXPECT_EQ(sprite->graphic->GetRotation(1), 40.0f);
    EXPECT_EQ(effect->played, std::vector<std::string>{"sound Click"});
    // The clone's key frames are its own.
    static_cast<RotationKeyFrame&>(*source->GetObjectAnimations()[1]->GetTrack(kRotationTrack)[0])
        .SetValue(-90.0f);
    // The source's changed key does not reach the clone, which shows 10 again after rewinding.
    copy->Rewind();
    EXPECT_EQ(sprite->graphic->GetRotation(1), 10.0f);
}

TEST(TimelineAnimation, ACloneNeedsTheSourceToAnimateEachOfItsObjects) {
    const RefCounterPtr<TimelineAnimation> spriteOnly =
        ReadTimeline(ObjectAnimation("TimelineSprite", RotationKey(0, 10)), MakeRef<FramedSprite>(1));
    // Binding an effect fails when the source has no effect animation; null for the objects it
    // lacks, or for all objects, succeeds.
    EXPECT_FALSE(spriteOnly->Clone(MakeRef<FramedSprite>(1), MakeRef<RecordingEffect>()));
    EXPECT_TRUE(spriteOnly->Clone(MakeRef<FramedSprite>(1), nullptr));
    EXPECT_TRUE(spriteOnly->Clone(nullptr, nullptr));
}

}  // namespace
}  // namespace kol
