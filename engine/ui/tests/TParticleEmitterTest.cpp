/*
 * Tests for TParticleEmitter: how its settings are read (emitter name, travel path and mode,
 * random position space, start delay and restart ranges), that odd numbers never lead to a
 * position that is not finite, and how travel, always-active updates, random placement, the
 * registry and sound behave. Each object is made with MakeEmitter, which always adds the
 * fx/effects.pyro source written by the fixture, so each test only supplies its extra keys.
 * RestartCounter subscribes to an emitter's events and counts starts and restarts. Position reads
 * the emitter's anchored placement, which the travel and random-position tests check.
 */
#include "engine/ui/TParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Exception.h"
#include "engine/render/Renderer.h"
#include "engine/ui/tests/AnimationTestBed.h"
#include "engine/ui/tests/ParticleEffectFiles.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

class RestartCounter : public ParticleEmitterEventSink {
public:
    // Each counter goes up once for each event received while subscribed.
    void OnParticleEmitterStarted(ParticleEmitter& /*emitter*/) override { ++started; }
    void OnParticleEmitterRestarted(ParticleEmitter& /*emitter*/) override { ++restarted; }

    int started = 0;
    int restarted = 0;
};

class TParticleEmitterTest : public testing::UiObjectTest {
protected:
    TParticleEmitterTest() { testing::WriteParticleEffects(Data()); }

    RefCounterPtr<TParticleEmitter> MakeEmitter(const std::string& keys) const {
        // Each call makes a new object named E from the same effect file, so separate calls share
        // no emitter state.
        return Make<TParticleEmitter>("TParticleEmitter", "E", "<Source>fx/effects.pyro</Source>" + keys);
    }
    static FloatPoint Position(const TParticleEmitter& object) {
        return object.GetEmitter().GetPlacement().GetAnchoredPosition();
    }
};

TEST_F(TParticleEmitterTest, AnEmptyEmitterNameTakesTheFilesLastEmitter) {
    const struct {
        const char* keys;
        const char* name;
    } cases[] = {
        {"", "C"},
        {"<EmitterName></EmitterName>", "C"},
        {"<EmitterName>A</EmitterName>", "A"},
        {"<EmitterName>B</EmitterName>", "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // An absent or empty EmitterName both give the emitter C; a name that is given selects
        // that emitter.
        EXPECT_EQ(MakeEmitter(c.keys)->GetEmitter().GetName(), c.name);
    }
}

TEST_F(TParticleEmitterTest, TheTravelPathTakesNumbersInPairs) {
    const struct {
        const char* path;
        std::vector<FloatPoint> points;
    } cases[] = {
        {"", {}},
        {"10", {}},
        {"10,20", {{10.0f, 20.0f}}},
        {"10,20,30", {{10.0f, 20.0f}}},
        {"10,20,30,40", {{10.0f, 20.0f}, {30.0f, 40.0f}}},
        {"x,5,7,y", {{0.0f, 5.0f}, {7.0f, 0.0f}}},
        {"nan,1e60", {{0.0f, 0.0f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const RefCounterPtr<TParticleEmitter> object =
            MakeEmitter(std::string("<TravelPath>") + c.path + "</TravelPath>");
        // HasTravel is true exactly when at least one full pair was read.
        EXPECT_EQ(object->HasTravel(), !c.points.empty());
        // A trailing odd number is dropped. A number that does not parse, or is NaN or outside the
        // float range, reads as 0 but still takes its place in the pair.
        EXPECT_EQ(object->GetTravelPath(), c.points);
    }
}

TEST_F(TParticleEmitterTest, TravelModesAndRandomPositionSpacesAreReadByName) {
    const struct {
        const char* text;
        int mode;
        CoordinateSpace space;
    } cases[] = {
        {"", 0, CoordinateSpace::None},         {"cycle", 1, CoordinateSpace::None},
        {"twoway", 2, CoordinateSpace::None},   {"twowaycycle", 3, CoordinateSpace::None},
        {"Cycle", 0, CoordinateSpace::None},    {"true", 0, CoordinateSpace::Screen},
        {"screen", 0, CoordinateSpace::Screen}, {"parent", 0, CoordinateSpace::Parent},
        {"world", 0, CoordinateSpace::World},   {"false", 0, CoordinateSpace::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        const RefCounterPtr<TParticleEmitter> object =
            MakeEmitter("<TravelMode>" + text + "</TravelMode><RandomPos>" + text + "</RandomPos>");
        EXPECT_EQ(object->GetTravelMode(), c.mode);
        EXPECT_EQ(object->GetRandomSpace(), c.space);
        // ParseCoordinateSpace gives the same result as the RandomPos key for every case.
        EXPECT_EQ(ParseCoordinateSpace(text), c.space);
    }
}

TEST_F(TParticleEmitterTest, TheStartDelayIsDrawnPerObjectAndACopyKeepsItsSources) {
    std::set<float> delays;
    // Twenty objects each draw a delay within 1..3, and the test expects at least two different
    // values.
    for (int index = 0; index < 20; ++index) {
        const RefCounterPtr<TParticleEmitter> object = MakeEmitter("<StartDelay>1-3</StartDelay>");
        const float delay = object->GetEmitter().GetStartDelay();
        EXPECT_GE(delay, 1.0f);
        EXPECT_LE(delay, 3.0f);
        delays.insert(delay);
    }
    EXPECT_GT(delays.size(), 1u);

    const RefCounterPtr<TParticleEmitter> source = MakeEmitter("<StartDelay>1-3</StartDelay>");
    const float delay = source->GetEmitter().GetStartDelay();
    source->Update(delay + 0.5f);
    ASSERT_TRUE(source->GetEmitter().IsStarted());

    // The copy keeps the delay already drawn, but it has its own emitter with a fresh clock, even
    // though the source has already started.
    const RefCounterPtr<TParticleEmitter> copy = MakeRef<TParticleEmitter>(*source);
    RestartCounter events;
    EventSubscription subscription(copy->GetEmitter(), &events);
    EXPECT_FLOAT_EQ(copy->GetEmitter().GetStartDelay(), delay);
    EXPECT_NE(&copy->GetEmitter(), &source->GetEmitter());
    // A quarter second short of the delay the copy has not started; 0.5 s later it has, and the
    // start event fired once.
    copy->Update(delay - 0.25f);
    EXPECT_FALSE(copy->GetEmitter().IsStarted());
    EXPECT_EQ(events.started, 0);
    copy->Update(0.5f);
    EXPECT_TRUE(copy->GetEmitter().IsStarted());
    EXPECT_EQ(events.started, 1);
    subscription.Reset();
}

TEST_F(TParticleEmitterTest, RangesThatDoNotParseFallBackToNoDelayAndNoLimit) {
    const struct {
        const char* keys;
        float delay;
        float minimum;
        float maximum;
    } cases[] = {
        {"<StartDelay>abc</StartDelay><RestartPeriod>x-y</RestartPeriod>", 0.0f, 0.0f, 0.0f},
        {"<StartDelay>2</StartDelay><RestartPeriod>4</RestartPeriod>", 2.0f, 4.0f, 4.0f},
        {"<StartDelay></StartDelay><RestartPeriod>3-1</RestartPeriod>", 0.0f, 3.0f, 3.0f},
        {"<StartDelay>1e60</StartDelay><RestartPeriod>nan</RestartPeriod>", 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const RefCounterPtr<TParticleEmitter> object = MakeEmitter(c.keys);
        EXPECT_FLOAT_EQ(object->GetEmitter().GetStartDelay(), c.delay);
        EXPECT_FLOAT_EQ(object->GetEmitter().GetMinimumDuration(), c.minimum);
        EXPECT_FLOAT_EQ(object->GetEmitter().GetMaximumDuration(), c.maximum);
    }
}

TEST_F(TParticleEmitterTest, OddNumbersNeverGiveAPositionThatIsNotFinite) {
    // Each case mixes NaN, infinite, huge or zero-length travel values, and the position is
    // checked after every one of twenty 0.1 s updates.
    const std::string cases[] = {
        std::string(
            "<SpeedMult>nan</SpeedMult><TravelPath>100,50</TravelPath><TravelSpeed>inf</TravelSpeed>") +
            "<Scale>nan</Scale><RestartNotAliveDelay>nan</RestartNotAliveDelay>",
        "<TravelPath>0,0</TravelPath><TravelSpeed>40</TravelSpeed><TravelMode>twowaycycle</TravelMode>",
        "<TravelPath>0,0,0,0</TravelPath><TravelSpeed>-40</TravelSpeed><TravelMode>cycle</TravelMode>",
        "<TravelPath>1e60,5</TravelPath><TravelSpeed>1e60</TravelSpeed><SpeedMult>1e60</SpeedMult>",
    };
    for (const std::string& keys : cases) {
        SCOPED_TRACE(keys);
        const RefCounterPtr<TParticleEmitter> object = MakeEmitter(keys);
        EXPECT_TRUE(std::isfinite(object->GetSpeedMultiplier()));
        for (int frame = 0; frame < 20; ++frame) {
            object->Update(0.1f);
            const FloatPoint position = Position(*object);
            ASSERT_TRUE(std::isfinite(position.x) && std::isfinite(position.y)) << frame;
        }
        EXPECT_TRUE(std::isfinite(object->GetEmitter().GetScale()));
    }
}

TEST_F(TParticleEmitterTest, ARestartPeriodOfZeroRestartsAtMostOncePerUpdate) {
    const RefCounterPtr<TParticleEmitter> object =
        MakeEmitter("<RestartPeriod>0</RestartPeriod><RestartNotAliveDelay>0</RestartNotAliveDelay>");
    RestartCounter events;
    EventSubscription subscription(object->GetEmitter(), &events);
    for (int frame = 0; frame < 50; ++frame) {
        object->Update(0.1f);
    }
    // Even with a period of 0 and no delay when not alive, fifty updates give at most fifty
    // restarts.
    EXPECT_LE(events.restarted, 50);
    subscription.Reset();
}

TEST_F(TParticleEmitterTest, TheTravelMovesTheEmitterAlongItsPath) {
    const RefCounterPtr<TParticleEmitter> object =
        MakeEmitter("<TravelPath>100,0</TravelPath><TravelSpeed>50</TravelSpeed>");
    const FloatPoint start = Position(*object);
    object->Update(1.0f);
    const FloatPoint moved = Position(*object);
    // One second at speed 50 along the path to 100,0 moves the emitter 50 in x, within half a
    // unit.
    EXPECT_NEAR(moved.x - start.x, 50.0f, 0.5f);
    EXPECT_NEAR(moved.y - start.y, 0.0f, 0.5f);
    object->Update(5.0f);
    // Five more seconds take it past the end of the 100-unit path, after which it is no longer
    // emitting.
    EXPECT_FALSE(object->GetEmitter().IsEmitting());
}

TEST_F(TParticleEmitterTest, AnAlwaysActiveEmitterMovesWhileTheScreensStepIsZero) {
    const RefCounterPtr<TParticleEmitter> always = MakeEmitter("<AlwaysActive>true</AlwaysActive>");
    const RefCounterPtr<TParticleEmitter> plain = MakeEmitter("");
    // The renderer's clocks move on while each Update is given a step of 0.
    bed.GetContext().GetRenderer()->AdvanceClocks(0.25f);
    bed.GetContext().GetRenderer()->AdvanceClocks(0.25f);
    for (int frame = 0; frame < 4; ++frame) {
        always->Update(0.0f);
        plain->Update(0.0f);
    }
    // The always-active emitter gains 0.25 on each of the four zero-step updates, 1.0 in all,
    // while the plain emitter does not advance.
    EXPECT_FLOAT_EQ(always->GetEmitter().GetElapsedTime(), 1.0f);
    EXPECT_FLOAT_EQ(plain->GetEmitter().GetElapsedTime(), 0.0f);
}

TEST_F(TParticleEmitterTest, ARandomPositionLiesInTheChosenRectangle) {
    const RefCounterPtr<TParticleEmitter> object = MakeEmitter("<RandomPos>true</RandomPos>");
    const FloatRect window = bed.GetScreen().GetWindowBounds();
    std::set<float> xs;
    for (int round = 0; round < 5; ++round) {
        // Reset and a fresh copy give a new random position each round, and each position must lie
        // inside the screen's window bounds.
        object->Reset();
        const RefCounterPtr<TParticleEmitter> copy = MakeRef<TParticleEmitter>(*object);
        copy->Update(0.1f);
        const FloatPoint position = Position(*copy);
        EXPECT_GE(position.x, window.left);
        EXPECT_LE(position.x, window.right);
        EXPECT_GE(position.y, window.top);
        EXPECT_LE(position.y, window.bottom);
        xs.insert(position.x);
    }
    EXPECT_GT(xs.size(), 1u);
}

TEST_F(TParticleEmitterTest, AMissingSourceIsTheMissingChildError) {
    // Leaving out Source makes construction throw.
    EXPECT_THROW(Make<TParticleEmitter>("TParticleEmitter", "E", "<EmitterName>A</EmitterName>"), Exception);
}

TEST_F(TParticleEmitterTest, TheRegistryMakesEmittersThatDrawOnceStarted) {
    const RefCounterPtr<TObjectList> list = Load(
        "<TParticleEmitter><E><Source>fx/effects.pyro</Source><StartDelay>0.5</StartDelay></E>"
        "</TParticleEmitter>");
    const RefCounterPtr<TParticleEmitter> object = Find<TParticleEmitter>(*list, "E");
    ASSERT_TRUE(object);
    // After 0.25 s the 0.5 s delay has not run out; after 0.75 s in total it has, and the emitter
    // is playing.
    list->Update(0.25f);
    EXPECT_FALSE(object->GetEmitter().IsStarted());
    list->Update(0.5f);
    EXPECT_TRUE(object->GetEmitter().IsStarted());
    EXPECT_TRUE(object->GetEmitter().IsPlaying());
}

TEST(TParticleEmitterSound, TheSoundPlaysWhenTheStartDelayRunsOutAndACopyHasItsOwn) {
    // A separate AnimationTestBed is used here so that sound events can be loaded and checked.
    testing::AnimationTestBed bed;
    testing::WriteParticleEffects(bed.GetData());
    const RefCounterPtr<TObjectList> list = bed.LoadObjects(
        "<TParticleEmitter><E><Source>fx/effects.pyro</Source><StartDelay>0.5</StartDelay>"
        "<Sound><Event>Ding</Event></Sound></E></TParticleEmitter>");
    RefCounterPtr<TParticleEmitter> object;
    ASSERT_TRUE(list->FindObject("E", object));
    ASSERT_NE(object->GetSound(), nullptr);
    object->Update(0.25f);
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
    // The sound starts on the update during which the 0.5 s delay runs out.
    object->Update(0.5f);
    EXPECT_TRUE(object->GetSound()->IsPlaying());

    const RefCounterPtr<TParticleEmitter> copy = MakeRef<TParticleEmitter>(*object);
    ASSERT_NE(copy->GetSound(), nullptr);
    // The copy owns a separate sound, which does not play until the copy's own delay has elapsed.
    EXPECT_NE(copy->GetSound(), object->GetSound());
    EXPECT_FALSE(copy->GetSound()->IsPlaying());
    copy->Update(0.75f);
    EXPECT_TRUE(copy->GetSound()->IsPlaying());
}

}  // namespace
}  // namespace kol
