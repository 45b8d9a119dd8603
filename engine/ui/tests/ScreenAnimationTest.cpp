/*
 * Checks how a screen's animations are read and played. ScreenAnimationList takes, from the
 * animations resource, the entry whose ScreenName matches the screen, and resolves each
 * Animation's object, start condition, delay, flags and platform-suffixed name.
 * ScreenAnimationPlayer starts them on screen events, code calls or another animation's end, and
 * advances them by screen updates, or by the engine tick for always-active ones. It reports each
 * start and end to its event sink. AnimationLibrary loads timelines by name for sprites and caches
 * one template per name for one-frame sprites. The fixture's Play writes the resource before
 * making the player, because the player reads the list when it is constructed.
 */
#include "engine/ui/ScreenAnimationPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/EventJunction.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TObjectDummy.h"
#include "engine/ui/TimelineSpriteTObject.h"
#include "engine/ui/tests/AnimationTestBed.h"

namespace kol {
namespace {

using testing::TestGraphicObject;
using testing::ThrownMessage;

// The "TimelineAnimation" of a rotation from 0 to 90 degrees over the frames.
std::string Turning(int frameCount) {
    // The last frame number doubles as the FrameCount, so the 90 degree key sits at the end. With
    // one frame per second of animation time, as the numbers in these tests bear out, Turning(10)
    // is at 36 degrees after 4 s.
    const std::string last = std::to_string(frameCount);
    return "<TimelineAnimation><FrameCount>" + last +
           "</FrameCount><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
           "<KeyFrame><Type>rotation</Type><Frame>0</Frame><RotationAngle>0</RotationAngle></KeyFrame>"
           "<KeyFrame><Type>rotation</Type><Frame>" +
           last +
           "</Frame><RotationAngle>90</RotationAngle></KeyFrame></ObjectAnimation></TimelineAnimation>";
}

// Every animation built here targets the Star graphic; tests that need Moon or an unknown id write
// the XML by hand.
std::string Animation(const std::string& name, const std::string& keys) {
    return "<Animation><Name>" + name + "</Name><Object>Star</Object>" + keys + "</Animation>";
}

// Writes "+name" when an animation starts and "-name" when it is over.
class RecordingPlayerSink : public ScreenAnimationPlayerEventSink {
public:
    // Only names are kept, so a restart shows as a second +name with no -name between.
    void OnAnimationStarted(ScreenAnimationPlayer& /*player*/, ScreenAnimation& animation) override {
        events.push_back("+" + animation.GetName());
    }
    void OnAnimationOver(ScreenAnimationPlayer& /*player*/, ScreenAnimation& animation) override {
        events.push_back("-" + animation.GetName());
    }

    std::vector<std::string> events;
};

class ScreenAnimationTest : public ::testing::Test {
protected:
    // Moon sits inside the container Box, so lookups by id must search nested lists.
    ScreenAnimationTest() {
        objects = bed.LoadObjects(
            "<TTestGraphic><Star/></TTestGraphic>"
            "<TTestContainer><Box><TTestGraphic><Moon/></TTestGraphic></Box></TTestContainer>");
    }

    // The screen's entry with the animations, then a player for the screen.
    void Play(const std::string& animations, const std::string& entryKeys = "") {
        // The Other entry comes first and holds its own Glow. Finding this screen's entry must
        // therefore match the ScreenName rather than take the first entry, and names need only be
        // unique within one entry.
        bed.WriteAnimations("<Other><ScreenName>project/Screens/Other</ScreenName>" + Animation("Glow", "") +
                            "</Other><Entry><ScreenName>project/Screens/Test</ScreenName>" + entryKeys +
                            animations + "</Entry>");
        // Built after the write because the constructor reads the list. A later Play replaces the
        // player, and the new subscription replaces the old one.
        player = std::make_unique<ScreenAnimationPlayer>(objects);
        subscription = EventSubscription(player->GetEvents(), &sink);
    }

    void UpdateScreen(float seconds) {
        // Screen time: OnScreenUpdate from the screen drives ordinary animations and their delays.
        bed.GetScreen().GetEventSource().Fire(&ScreenEventSink::OnScreenUpdate, &bed.GetScreen(), seconds);
    }
    static void Tick(float seconds) {
        // Engine time, fired with a null sender; as the tests below show, only always-active
        // animations follow it.
        impl::EventJunction::GetInstance()->Fire(&impl::EventJunctionEventSink::OnUpdate, nullptr, seconds);
    }
    void Show() { bed.GetScreen().GetEventSource().Fire(&ScreenEventSink::OnScreenShown, &bed.GetScreen()); }

    // Looks up by full name. On a miss it records a failure and returns the first animation, so
    // the caller still gets a reference.
    ScreenAnimation& Named(const std::string& name) const {
        for (const RefCounterPtr<ScreenAnimation>& animation : player->GetList().GetAnimations()) {
            if (animation->GetName() == name) {
                return *animation;
            }
        }
        ADD_FAILURE() << "no animation " << name;
        return *player->GetList().GetAnimations().front();
    }
    float StarRotation() const { return Find(*objects, "Star").graphic->GetRotation(1); }
    // FindObjectRecursive also searches nested containers, which is how Moon is found inside Box.
    static TestGraphicObject& Find(const TObjectList& list, const std::string& id) {
        RefCounterPtr<TestGraphicObject> found;
        EXPECT_TRUE(list.FindObjectRecursive(id, found));
        return *found;
    }

    // Declaration order matters here. The bed is built before objects are loaded from it. On
    // destruction the subscription goes first, ending the player's link to sink before either of
    // them is destroyed.
    testing::AnimationTestBed bed;
    RefCounterPtr<TObjectList> objects;
    RecordingPlayerSink sink;
    std::unique_ptr<ScreenAnimationPlayer> player;
    EventSubscription subscription;
};

// Segments _PC and _Windows mark this platform, and _M1, _M2, _MacOS and _Android mark others.
// Each is removed from the base name wherever it follows the first segment, and case counts, so
// Glow_pc keeps its name. When several appear, the cases follow the last one: Glow_M1_Big_PC
// plays, Glow_PC_Android does not.
TEST(ScreenAnimationNames, PlatformSegmentsLeaveTheBaseName) {
    testing::AnimationTestBed bed;
    const RefCounterPtr<TObjectList> objects = bed.LoadObjects("");
    ScreenAnimationList list(objects);
    const struct {
        const char* name;
        const char* baseName;
        bool forThisPlatform;
    } cases[] = {
        {"Glow_PC", "Glow", true},
        {"Glow_M1", "Glow", false},
        {"Glow_Big_Windows", "Glow_Big", true},
        {"Glow_Big", "Glow_Big", true},
        {"Glow_MacOS", "Glow", false},
        {"Glow_M1_Big_PC", "Glow_Big", true},
        {"Glow_PC_Android", "Glow", false},
        {"Glow_Windows_M2", "Glow", false},
        {"PC_Glow", "PC_Glow", true},
        {"Glow_pc", "Glow_pc", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Add accepts repeated base names; only full names must be unique.
        const ScreenAnimation& animation = list.Add(c.name, "Star");
        EXPECT_EQ(animation.GetBaseName(), c.baseName);
        EXPECT_EQ(animation.IsForCurrentPlatform(), c.forThisPlatform);
    }
    // FindByName matches base names only and returns the first added variant for this platform.
    // Glow_Big_Windows wins over the later Glow_Big, and the full name Glow_PC finds nothing.
    ASSERT_NE(list.FindByName("Glow"), nullptr);
    EXPECT_EQ(list.FindByName("Glow")->GetName(), "Glow_PC");
    EXPECT_EQ(list.FindByName("Glow_PC"), nullptr);
    EXPECT_EQ(list.FindByName("Glow_Big")->GetName(), "Glow_Big_Windows");
}

TEST_F(ScreenAnimationTest, TheScreensEntryIsFoundByItsSettingsPath) {
    // The Note element is skipped since only Animation elements count, and both true and 1 set a
    // flag.
    Play(Animation("Spin",
                   "<StartCondition>OnScreenShow</StartCondition><StartConditionParam>x</StartConditionParam>"
                   "<StartDelay>0.5</StartDelay><TimelineClone>Other</TimelineClone>"
                   "<AlwaysActive>true</AlwaysActive><PlayOnce>1</PlayOnce>") +
             "<Note/>" + Animation("Plain", ""),
         "<SpeedMultiplier>3</SpeedMultiplier>");
    const ScreenAnimationList& list = player->GetList();
    EXPECT_EQ(list.GetSpeedMultiplier(), 3.0f);
    ASSERT_EQ(list.GetAnimations().size(), 2u);
    const ScreenAnimation& spin = *list.GetAnimations()[0];
    EXPECT_EQ(spin.GetName(), "Spin");
    EXPECT_EQ(&spin.GetObject(), &Find(*objects, "Star"));
    EXPECT_EQ(spin.GetStartCondition(), ScreenAnimation::kStartOnScreenShown);
    EXPECT_EQ(spin.GetStartConditionParam(), "x");
    EXPECT_EQ(spin.GetStartDelay(), 0.5f);
    EXPECT_EQ(spin.GetTimelineClone(), "Other");
    EXPECT_TRUE(spin.HasFlag(ScreenAnimation::kAlwaysActive));
    EXPECT_TRUE(spin.HasFlag(ScreenAnimation::kPlayOnce));
    EXPECT_FALSE(spin.HasFlag(ScreenAnimation::kEarlyBinding));
    const ScreenAnimation& plain = *list.GetAnimations()[1];
    // An animation without keys starts by code, with no delay and no flags.
    EXPECT_EQ(plain.GetStartCondition(), ScreenAnimation::kStartByCode);
    EXPECT_EQ(plain.GetStartDelay(), 0.0f);
    EXPECT_FALSE(plain.HasFlag(ScreenAnimation::kAlwaysActive | ScreenAnimation::kPlayOnce |
                               ScreenAnimation::kEarlyBinding));
}

TEST_F(ScreenAnimationTest, StartConditionsAreComparedExactly) {
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"OnOpenTransitionStart", ScreenAnimation::kStartOnOpenTransition},
        {"OnScreenShow", ScreenAnimation::kStartOnScreenShown},
        {"OnAnimationOver", ScreenAnimation::kStartOnAnimationOver},
        {"onScreenShow", ScreenAnimation::kStartByCode},
        {"", ScreenAnimation::kStartByCode},
    };
    std::string animations;
    for (const auto& c : cases) {
        // Names come from the text's length so far, which grows each time, so they stay unique.
        animations += "<Animation><Name>" + std::string("A") + std::to_string(animations.size()) +
                      "</Name><Object>Star</Object><StartCondition>" + c.text +
                      "</StartCondition></Animation>";
    }
    Play(animations);
    // Condition names match only with exact case; unknown and empty text fall back to starting by
    // code.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(player->GetList().GetAnimations()[i]->GetStartCondition(), cases[i].code);
    }
}

TEST_F(ScreenAnimationTest, WithoutTheResourceOrAnEntryAScreenHasNoAnimations) {
    // No resource has been written yet, so the player gets an empty list rather than throwing.
    player = std::make_unique<ScreenAnimationPlayer>(objects);
    EXPECT_TRUE(player->GetList().GetAnimations().empty());
    bed.WriteAnimations("<Entry><ScreenName>project/Screens/Elsewhere</ScreenName>" + Animation("Glow", "") +
                        "</Entry>");
    // An entry for another screen also gives an empty list, with the default speed multiplier of
    // 1.
    player = std::make_unique<ScreenAnimationPlayer>(objects);
    EXPECT_TRUE(player->GetList().GetAnimations().empty());
    EXPECT_EQ(player->GetList().GetSpeedMultiplier(), 1.0f);
}

TEST_F(ScreenAnimationTest, ANegativeSpeedMultiplierIsRefusedWithTheDefault) {
    Play(Animation("Spin", Turning(10)), "<SpeedMultiplier>-2</SpeedMultiplier>");
    EXPECT_EQ(player->GetList().GetSpeedMultiplier(), 1.0f);
}

TEST_F(ScreenAnimationTest, BadListsFailTheScreen) {
    const struct {
        std::string animations;
        const char* message;
    } cases[] = {
        {Animation("Glow", "") + Animation("Glow", ""), "Animation with name 'Glow' already exists."},
        {"<Animation><Object>Star</Object></Animation>",
         "Invalid argument. Function ScreenAnimationList::Add."},
        {"<Animation><Name>Glow</Name><Object></Object></Animation>",
         "Invalid argument. Function ScreenAnimationList::Add."},
    };
    // Each case throws while Play builds the player: a repeated full name, a missing Name, or an
    // empty Object.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ThrownMessage([&] { Play(c.animations); }), c.message);
    }
}

TEST_F(ScreenAnimationTest, OnlyTheCurrentPlatformsVariantPlays) {
    Play(Animation("Glow_M1", "<StartCondition>OnScreenShow</StartCondition>" + Turning(2)) +
         Animation("Glow_PC", "<StartCondition>OnScreenShow</StartCondition>" + Turning(2)) +
         Animation("After",
                   "<StartCondition>OnAnimationOver</StartCondition>"
                   "<StartConditionParam>Glow</StartConditionParam>"));
    // Glow_M1 is not for this platform and is skipped on show.
    Show();
    EXPECT_EQ(sink.events, std::vector<std::string>{"+Glow_PC"});
    UpdateScreen(1.0f);
    EXPECT_EQ(StarRotation(), 45.0f);
    // Turning(2) ends after 2 s. After's parameter is the base name Glow, so Glow_PC's end starts
    // it within the same update.
    UpdateScreen(1.0f);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+Glow_PC", "-Glow_PC", "+After"}));
    EXPECT_FALSE(player->IsPlaying(Named("Glow_PC")));
    EXPECT_TRUE(player->IsPlaying(Named("After")));
}

TEST_F(ScreenAnimationTest, ADelayIsCountedInScreenTimeAndItsOvershootIsPlayed) {
    Play(Animation("Spin", "<StartDelay>1.5</StartDelay>" + Turning(10)),
         "<SpeedMultiplier>2</SpeedMultiplier>");
    player->StartByCondition(ScreenAnimation::kStartByCode, "");
    EXPECT_TRUE(sink.events.empty());
    // The multiplier 2 makes 0.7 s of screen time into 1.4 s of animation time, still short of the
    // 1.5 s delay.
    UpdateScreen(0.7f);
    EXPECT_TRUE(sink.events.empty());
    UpdateScreen(0.125f);
    EXPECT_EQ(sink.events, std::vector<std::string>{"+Spin"});
    // 0.825 s of screen time are 1.65 s of animation time, 0.15 s past the delay.
    EXPECT_NEAR(Named("Spin").GetTimelineAnimation().GetPosition(), 0.15f, 0.0001f);
    // 0.15 of 10 frames spread over 90 degrees is 0.15 × 9 = 1.35 degrees.
    EXPECT_NEAR(StarRotation(), 1.35f, 0.001f);
}

TEST_F(ScreenAnimationTest, TimeStepsAreScaledByThePlayerAndTheTimelinesSpeeds) {
    Play(Animation("Spin", Turning(10)), "<SpeedMultiplier>2</SpeedMultiplier>");
    player->SetSpeed(0.5f);
    player->StartByCondition(ScreenAnimation::kStartByCode, "");
    Named("Spin").GetTimelineAnimation().SetSpeedFactor(3.0f);
    // 1 s × player speed 0.5 × multiplier 2 × speed factor 3 gives a position of 3.
    UpdateScreen(1.0f);
    EXPECT_EQ(Named("Spin").GetTimelineAnimation().GetPosition(), 3.0f);
}

TEST_F(ScreenAnimationTest, CodeStartsAnimationsOfItsParameterOnly) {
    Play(Animation("Buttons", "<StartConditionParam>popupbuttons</StartConditionParam>") +
         Animation("Other", "<StartConditionParam>other</StartConditionParam>") +
         Animation("Shown",
                   "<StartCondition>OnScreenShow</StartCondition><StartConditionParam>popupbuttons"
                   "</StartConditionParam>"));
    // Only by-code animations whose parameter equals the text start: Other's parameter differs,
    // and Shown has another condition.
    player->StartByCondition(ScreenAnimation::kStartByCode, "popupbuttons");
    EXPECT_EQ(sink.events, std::vector<std::string>{"+Buttons"});
    // The shown condition ignores the parameter.
    player->StartByCondition(ScreenAnimation::kStartOnScreenShown, "anything");
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+Buttons", "+Shown"}));
}

TEST_F(ScreenAnimationTest, AnOpeningTransitionStartsItsAnimations) {
    Play(Animation("Open", "<StartCondition>OnOpenTransitionStart</StartCondition>"));
    const RefCounterPtr<Screen> screen(&bed.GetScreen());
    const RefCounterPtr<ScreenTransition> closing = MakeRef<ScreenTransition>(screen, false);
    // A transition made with false does not start OnOpenTransitionStart animations; the one made
    // with true below does.
    bed.GetScreen().GetEventSource().Fire(&ScreenEventSink::OnTransitionStarted, &bed.GetScreen(), *closing);
    EXPECT_TRUE(sink.events.empty());
    const RefCounterPtr<ScreenTransition> opening = MakeRef<ScreenTransition>(screen, true);
    bed.GetScreen().GetEventSource().Fire(&ScreenEventSink::OnTransitionStarted, &bed.GetScreen(), *opening);
    EXPECT_EQ(sink.events, std::vector<std::string>{"+Open"});
}

TEST_F(ScreenAnimationTest, PlayOnceOnScreenShowPlaysOnTheFirstShowOnly) {
    Play(Animation("Once",
                   "<StartCondition>OnScreenShow</StartCondition><PlayOnce>true</PlayOnce>" + Turning(1)) +
         Animation("Every", "<StartCondition>OnScreenShow</StartCondition>" + Turning(1)));
    Show();
    // Turning(1) runs out within the 2 s, so both end before the second show, where Once stays
    // idle.
    UpdateScreen(2.0f);
    Show();
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+Once", "+Every", "-Once", "-Every", "+Every"}));
}

TEST_F(ScreenAnimationTest, StartingAPlayingAnimationRestartsIt) {
    Play(Animation("Spin", Turning(10)));
    player->StartAnimation(Named("Spin"));
    UpdateScreen(4.0f);
    // 4 of 10 frames is 36 degrees.
    ASSERT_EQ(StarRotation(), 36.0f);
    // Restarting rewinds to position 0 and reports a second start without an end in between.
    player->StartAnimation(Named("Spin"));
    EXPECT_EQ(StarRotation(), 0.0f);
    EXPECT_EQ(Named("Spin").GetTimelineAnimation().GetPosition(), 0.0f);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+Spin", "+Spin"}));
    // 10 s from the restart covers all 10 frames, so one end follows.
    UpdateScreen(10.0f);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+Spin", "+Spin", "-Spin"}));
}

TEST_F(ScreenAnimationTest, AlwaysActiveAnimationsFollowTheEnginesTick) {
    Play(Animation("Always", "<AlwaysActive>true</AlwaysActive><StartDelay>1</StartDelay>" + Turning(10)) +
         Animation("Screen", "<StartDelay>1</StartDelay>" + Turning(10)));
    player->StartByCondition(ScreenAnimation::kStartByCode, "");
    // Both wait 1 s, but screen time moves only Screen past its delay.
    UpdateScreen(1.5f);
    EXPECT_EQ(sink.events, std::vector<std::string>{"+Screen"});
    // Tick drives Always: 1.25 s passes its delay with 0.25 s left over, and the next 2 s bring it
    // to 2.25. Screen stays at 0.5 because ticks do not advance it.
    Tick(1.25f);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+Screen", "+Always"}));
    Tick(2.0f);
    EXPECT_EQ(Named("Always").GetTimelineAnimation().GetPosition(), 2.25f);
    EXPECT_EQ(Named("Screen").GetTimelineAnimation().GetPosition(), 0.5f);
}

TEST_F(ScreenAnimationTest, AnAnimationOfAMissingObjectPlaysOnAnInvisibleStandIn) {
    // Nobody is not in the list, so that animation gets a TObjectDummy with that id, while Inner's
    // Moon is found inside Box. The effect key at frame 1 plays the sound Ding once the timeline
    // passes frame 1.
    Play(
        "<Animation><Name>Ghost</Name><Object>Nobody</Object>"
        "<TimelineAnimation><FrameCount>2</FrameCount><ObjectAnimation><ObjectId>TimelineEffect</"
        "ObjectId><KeyFrame><Type>effect</Type>"
        "<Frame>1</Frame><Effects><Effect><EffectType>cadi</EffectType><EffectString>Ding</EffectString></"
        "Effect>"
        "</Effects></KeyFrame></ObjectAnimation></TimelineAnimation></Animation>"
        "<Animation><Name>Inner</Name><Object>Moon</Object></Animation>");
    const ScreenAnimation& ghost = Named("Ghost");
    ASSERT_NE(dynamic_cast<TObjectDummy*>(&ghost.GetObject()), nullptr);
    EXPECT_EQ(ghost.GetObject().GetId(), "Nobody");
    EXPECT_EQ(&Named("Inner").GetObject(), &Find(*objects, "Moon"));
    player->StartByCondition(ScreenAnimation::kStartByCode, "");
    // Frame 1 is not reached at the start, so the sound begins only after the 1.5 s update.
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
    UpdateScreen(1.5f);
    EXPECT_TRUE(bed.IsSoundPlaying("Ding"));
}

TEST_F(ScreenAnimationTest, TimelinesAreBuiltEarlyOnlyWhenAsked) {
    // EarlyBinding builds the timeline when the list loads. Late has none until
    // GetTimelineAnimation builds it and reads its 4 frames. Early_M1, which is not for this
    // platform, is not built.
    Play(Animation("Early", "<EarlyBinding>true</EarlyBinding>" + Turning(4)) +
         Animation("Late", Turning(4)) + Animation("Early_M1", "<EarlyBinding>true</EarlyBinding>"));
    EXPECT_TRUE(Named("Early").HasTimeline());
    EXPECT_FALSE(Named("Late").HasTimeline());
    EXPECT_FALSE(Named("Early_M1").HasTimeline());
    EXPECT_EQ(Named("Late").GetTimelineAnimation().GetFrameCount(), 4.0f);
}

TEST_F(ScreenAnimationTest, ATimelineCloneTakesItsSourcesTimeline) {
    // CopyOfBuilt takes Built's 4-frame timeline instead of its own Turning(2) but drives its own
    // object Moon, so 2 frames turn Moon 45 degrees and leave Star alone. CopyOfStored takes
    // Stored's 8 frames without building Stored's timeline. A clone of an unknown source ends up
    // with 1 frame.
    Play(Animation("Built", "<EarlyBinding>true</EarlyBinding>" + Turning(4)) +
         Animation("Stored", Turning(8)) +
         "<Animation><Name>CopyOfBuilt</Name><Object>Moon</Object><TimelineClone>Built</TimelineClone>" +
         Turning(2) + "</Animation>" +
         "<Animation><Name>CopyOfStored</Name><Object>Moon</Object><TimelineClone>Stored</TimelineClone>"
         "</Animation>"
         "<Animation><Name>CopyOfNothing</Name><Object>Moon</Object><TimelineClone>Nothing</TimelineClone>"
         "</Animation>");
    TimelineAnimation& copyOfBuilt = Named("CopyOfBuilt").GetTimelineAnimation();
    EXPECT_EQ(copyOfBuilt.GetFrameCount(), 4.0f);
    copyOfBuilt.Update(2.0f);
    EXPECT_EQ(Find(*objects, "Moon").graphic->GetRotation(1), 45.0f);
    EXPECT_EQ(StarRotation(), 0.0f);
    EXPECT_EQ(Named("CopyOfStored").GetTimelineAnimation().GetFrameCount(), 8.0f);
    EXPECT_FALSE(Named("Stored").HasTimeline());
    EXPECT_EQ(Named("Stored").GetTimelineAnimation().GetFrameCount(), 8.0f);
    EXPECT_EQ(Named("CopyOfNothing").GetTimelineAnimation().GetFrameCount(), 1.0f);
}

TEST_F(ScreenAnimationTest, ErrorsInATimelineKeepWhatWasReadBeforeThem) {
    Play(Animation("Broken",
                   "<TimelineAnimation><FrameCount>6</FrameCount><ObjectAnimation><ObjectId>TimelineSpeed"
                   "</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame><FrameTime>0.5</FrameTime>"
                   "</KeyFrame><KeyFrame><Type>wobble</Type><Frame>1</Frame></KeyFrame>"
                   "</ObjectAnimation></TimelineAnimation>"));
    TimelineAnimation& timeline = Named("Broken").GetTimelineAnimation();
    EXPECT_EQ(timeline.GetFrameCount(), 6.0f);
    EXPECT_EQ(timeline.GetSpeed().GetFrameTime(), 0.5f);
    player->StartAnimation(Named("Broken"));
    UpdateScreen(1.0f);
    EXPECT_EQ(timeline.GetPosition(), 2.0f);
}

TEST_F(ScreenAnimationTest, StopByNameEndsAndRemovesEveryVariantButLetsDelayedStartsRun) {
    // Glow_PC and Glow_Windows are both for this platform and start together; Later only begins
    // waiting out its delay.
    Play(Animation("Glow_PC", Turning(10)) + Animation("Glow_Windows", Turning(10)) +
         Animation("Later", "<StartDelay>1</StartDelay>"));
    player->StartByCondition(ScreenAnimation::kStartByCode, "");
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+Glow_PC", "+Glow_Windows"}));
    ScreenAnimation& later = Named("Later");
    // Stopping by the base name ends both variants and drops them from the list without an end
    // event. Later goes too, yet its pending start still fires on the next update.
    player->StopByName("Glow");
    player->StopByName("Later");
    EXPECT_TRUE(player->GetList().GetAnimations().empty());
    EXPECT_FALSE(player->IsPlaying(later));
    UpdateScreen(5.0f);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+Glow_PC", "+Glow_Windows", "+Later"}));
    // The stopped timelines never advanced, and Later has no timeline of its own, so Star keeps 0
    // degrees.
    EXPECT_EQ(StarRotation(), 0.0f);
}

// Stops the named animations of a player when the screen's list gains an object.
class StopOnObjectAdded : public TObjectListEventSink {
public:
    // Holds a reference, so the player must outlive this sink's subscription.
    StopOnObjectAdded(ScreenAnimationPlayer& player, std::vector<std::string> names)
        : player_(player), names_(std::move(names)) {}

    void OnObjectAdded(TObjectList& /*list*/, const TObjectVector& /*objects*/) override {
        for (const std::string& name : names_) {
            player_.StopByName(name);
        }
    }

private:
    ScreenAnimationPlayer& player_;
    std::vector<std::string> names_;
};

TEST_F(ScreenAnimationTest, AnEffectMayStopAnimationsWhileThePlayerAdvancesThem) {
    // Reloaded before Play so the player uses a list holding the Sparks emitter that the Burst
    // effect names.
    objects = bed.LoadObjects("<TTestGraphic><Star/></TTestGraphic><TTestEmitter><Sparks/></TTestEmitter>");
    const std::string burst =
        "<TimelineAnimation><FrameCount>4</FrameCount><ObjectAnimation><ObjectId>TimelineEffect</ObjectId>"
        "<KeyFrame><Type>effect</Type><Frame>1</Frame><Effects><Effect><EffectType>particle</EffectType>"
        "<EffectString>Sparks</EffectString></Effect></Effects></KeyFrame></ObjectAnimation></"
        "TimelineAnimation>";
    Play(Animation("First", Turning(4)) + Animation("Burst", burst) + Animation("Last", Turning(4)));
    player->StartByCondition(ScreenAnimation::kStartByCode, "");
    StopOnObjectAdded stopper(*player, {"First", "Burst", "Last"});
    const EventSubscription listening(objects->GetEvents(), &stopper);
    // During this update, Burst's particle effect at frame 1 adds an object, and the sink stops
    // all three animations while the player is still going through them. First has already turned
    // Star to 45 degrees, and the update still finishes with the list empty.
    UpdateScreen(2.0f);
    EXPECT_TRUE(player->GetList().GetAnimations().empty());
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+First", "+Burst", "+Last"}));
    // The animation stopped before its turn did not move.
    EXPECT_EQ(StarRotation(), 45.0f);
    // Nothing is left to advance, so Star stays at 45 degrees.
    UpdateScreen(2.0f);
    EXPECT_EQ(StarRotation(), 45.0f);
}

TEST(AnimationLibrary, AMissingEntryOrResourceFails) {
    testing::AnimationTestBed bed;
    // Without the resource the message names xml/animations.xml. Once the resource exists, an
    // unknown screen name fails and a known one throws nothing.
    EXPECT_NE(ThrownMessage([] { AnimationLibrary library("Board"); }).find("xml/animations.xml"),
              std::string::npos);
    bed.WriteAnimations("<Entry><ScreenName>Board</ScreenName></Entry>");
    EXPECT_EQ(ThrownMessage([] { AnimationLibrary library("Match"); }),
              "Animations screen 'Match' is not found.");
    EXPECT_EQ(ThrownMessage([] { AnimationLibrary library("Board"); }), "(nothing thrown)");
}

class AnimationLibraryTest : public ::testing::Test {
protected:
    // Static and called from the initializer of library, which works only because bed is declared
    // first and is already built by then.
    static AnimationLibrary WriteBoard(const testing::AnimationTestBed& bed) {
        bed.WriteAnimations("<Entry><ScreenName>Board</ScreenName>" + Animation("Spin", Turning(4)) +
                            "<Animation><Name>Bare</Name></Animation></Entry>");
        return AnimationLibrary("Board");
    }

    testing::AnimationTestBed bed;
    AnimationLibrary library = WriteBoard(bed);
};

TEST_F(AnimationLibraryTest, LoadsANamedTimelineForASprite) {
    const RefCounterPtr<testing::FramedSprite> sprite = MakeRef<testing::FramedSprite>(6);
    RefCounterPtr<TimelineAnimation> animation;
    // Spin's 4 frames drive the sprite's rotation. Bare has no timeline and takes the sprite's own
    // 6 frames. An unknown name returns false and clears the output.
    ASSERT_TRUE(LoadTimelineAnimation("Spin", sprite, library, nullptr, animation));
    EXPECT_EQ(animation->GetFrameCount(), 4.0f);
    animation->Update(2.0f);
    EXPECT_EQ(sprite->graphic->GetRotation(1), 45.0f);
    ASSERT_TRUE(LoadTimelineAnimation("Bare", sprite, library, nullptr, animation));
    EXPECT_EQ(animation->GetFrameCount(), 6.0f);
    EXPECT_FALSE(LoadTimelineAnimation("Missing", sprite, library, nullptr, animation));
    EXPECT_FALSE(animation);
}

TEST_F(AnimationLibraryTest, SpritesOfOneFrameShareATemplate) {
    const RefCounterPtr<testing::FramedSprite> first = MakeRef<testing::FramedSprite>(1);
    const RefCounterPtr<testing::FramedSprite> second = MakeRef<testing::FramedSprite>(1);
    const RefCounterPtr<testing::RecordingEffect> effect = MakeRef<testing::RecordingEffect>();
    RefCounterPtr<TimelineAnimation> one;
    RefCounterPtr<TimelineAnimation> two;
    // Both one-frame sprites are served from one cached Spin template, yet each gets its own copy
    // bound to its own sprite, so updating one turns only first. Passing an effect yields an
    // effect animation at index 2; without one the result is -1.
    ASSERT_TRUE(first->CreateAnimation(library, "Spin", effect, one));
    ASSERT_TRUE(second->CreateAnimation(library, "Spin", nullptr, two));
    ASSERT_EQ(library.GetCache().size(), 1u);
    const RefCounterPtr<TimelineAnimation> cached = library.GetCache().at("Spin");
    EXPECT_NE(one, cached);
    EXPECT_NE(two, cached);
    EXPECT_EQ(one->FindEffectAnimation(), 2);
    EXPECT_EQ(two->FindEffectAnimation(), -1);
    one->Update(2.0f);
    EXPECT_EQ(first->graphic->GetRotation(1), 45.0f);
    EXPECT_EQ(second->graphic->GetRotation(1), 0.0f);
    RefCounterPtr<TimelineAnimation> missing = one;
    // An unknown name fails and clears an output that held a timeline, yet the name is still
    // remembered in the cache.
    EXPECT_FALSE(first->CreateAnimation(library, "Missing", nullptr, missing));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(library.GetCache().contains("Missing"));
    // A sprite of several frames reads its own.
    const RefCounterPtr<testing::FramedSprite> framed = MakeRef<testing::FramedSprite>(3);
    RefCounterPtr<TimelineAnimation> own;
    // Bare gets the sprite's 3 frames and no cache entry.
    ASSERT_TRUE(framed->CreateAnimation(library, "Bare", nullptr, own));
    EXPECT_EQ(own->GetFrameCount(), 3.0f);
    EXPECT_FALSE(library.GetCache().contains("Bare"));
}

}  // namespace
}  // namespace kol
