/*
 * Tests TrailEffects, which flies copies of particle emitters from a start point toward a fixed
 * point or a moving UIBinding target along a bent path, with start and arrival sounds and an
 * optional follower graphic. The fixture builds the Trails screen, constructs TrailEffects from
 * its properties and subscribes an ArrivalCounter. It then seeds the engine's generator with 1, so
 * each test's first trail draws the same numbers. Tests drive the trails with Update and a frame
 * time, then inspect GetTrailState, the copied emitters, the binding's attach and detach records,
 * the playing sounds and reference counts.
 */
#include "game/ui/TrailEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/render/PerformanceProfiler.h"
#include "engine/render/testing/ProfiledFrames.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/testing/TimelineTestObjects.h"
#include "game/ui/WindowPixelMapping.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::RefCounterPtr;

// One frame at sixty frames a second.
constexpr float kFrame = 1.0f / 60.0f;
// More frames than any trail of these tests needs to arrive and fade out.
constexpr int kFrameLimit = 2000;
// The first four draws of the engine's generator seeded with 1.
constexpr int kFirstDraws[] = {41, 18467, 6334, 26500};

// A screen with the shipped trail emitter "Spark" among its objects and one
// inside a panel, and the magnet speeds 200 to 1000.
constexpr const char* kScreens =
    "<Trails><Properties><TrailMagnetMin>200</TrailMagnetMin><TrailMagnetMax>1000</TrailMagnetMax></"
    "Properties>"
    "<TParticleEmitter><Spark><Enabled>false</Enabled><Source>fx/trail_time.ptc</Source>"
    "<EmitterName>TimeTrail</EmitterName><Position>right-40,top+40</Position></Spark></TParticleEmitter>"
    "<TPanel><Box><Width>100</Width><Height>100</Height><Position>300,300</Position><TParticleEmitter>"
    "<Inner><Enabled>false</Enabled><Source>fx/trail_time.ptc</Source><EmitterName>TimeTrailUp</EmitterName>"
    "</Inner></TParticleEmitter></Box></TPanel></Trails>"
    "<Slow><Properties><TrailMagnetMin>0</TrailMagnetMin></Properties></Slow>"
    "<Upside><Properties><TrailMagnetMin>500</TrailMagnetMin><TrailMagnetMax>100</TrailMagnetMax></"
    "Properties>"
    "</Upside>";

// A target in window pixels that the test may move, counting its uses.
class CountingBinding : public UIBinding {
public:
    FloatPoint GetPosition() const override { return position; }
    // Counts attachments and always hands out token 7, so the test can check that Detach gives the
    // same token back.
    int Attach() override {
        ++attached;
        return 7;
    }
    // Records each token given back; its size shows how many times the trail released the target.
    void Detach(int token) override { detached.push_back(token); }

    FloatPoint position;
    int attached = 0;
    std::vector<int> detached;
};

// Counts OnTrailArrived calls; RunUntilArrived stops on this count.
class ArrivalCounter : public TrailEffectEventSink {
public:
    void OnTrailArrived(TrailEffects& /*effects*/) override { ++arrivals; }
    int arrivals = 0;
};

// Counts Draw calls, so tests can see when TrailEffects draws the follower.
class DrawCountingGraphic : public kol::testing::ValueGraphic {
public:
    void Draw() override { ++draws; }
    int draws = 0;
};

class TrailEffectsTest : public ::testing::Test {
protected:
    // The seed is set after TrailEffects is built and before any trail starts, so the first draws
    // go to the first trail's bend and speeds.
    TrailEffectsTest() {
        bed.WriteScreens(kScreens);
        screen = bed.MakeScreen("Trails");
        trails = std::make_unique<TrailEffects>(*screen, *screen->GetPropertiesNode());
        subscription = kol::EventSubscription(*trails, &counter);
        kol::SeedRandom(1);
    }
    // The subscription is dropped before the TrailEffects it listens to, and the trails before the
    // screen they were built from.
    ~TrailEffectsTest() override {
        subscription.Reset();
        trails.reset();
        screen.Reset();
    }

    // Targets are given as screen points and stored as window pixels, the space bindings report
    // positions in.
    RefCounterPtr<CountingBinding> MakeTarget(const FloatPoint& world) const {
        auto target = kol::MakeRef<CountingBinding>();
        target->position = MapScreenPointToWindow(*screen, world);
        return target;
    }
    // Maps the binding's window position back to screen coordinates, where trail positions are
    // compared.
    FloatPoint TargetInWorld(const CountingBinding& target) const {
        return MapWindowPointToScreen(*screen, target.position);
    }
    // Frames until the trails have arrived; false when the limit passed first.
    bool RunUntilArrived(int arrivals) {
        for (int frame = 0; frame < kFrameLimit && counter.arrivals < arrivals; ++frame) {
            trails->Update(kFrame);
        }
        return counter.arrivals >= arrivals;
    }
    int CountPlaying(const std::string& event) const {
        std::vector<RefCounterPtr<kol::CadiSound>> sounds;
        bed.GetContext().GetSoundEngine().FindSounds(kol::CadiSoundPredicateForEvent(event), sounds);
        return static_cast<int>(sounds.size());
    }

    testing::ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::Recording};
    RefCounterPtr<kol::TScreen> screen;
    std::unique_ptr<TrailEffects> trails;
    ArrivalCounter counter;
    kol::EventSubscription subscription;
};

float Length(const FloatPoint& a, const FloatPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The bend, its side and both speeds from the first four draws, as the
// numbers work out by hand.
TEST_F(TrailEffectsTest, AFixedSeedGivesTheSamePathOnEveryMachine) {
    // Start (100, 500), target (700, 100): the way is (600, -400) and its perpendicular (-400,
    // -600). With r = 41 / 32767, about 0.00125, the control point is start + r * way +
    // perpendicular.
    const FloatPoint start{100.0f, 500.0f};
    const auto target = MakeTarget({700.0f, 100.0f});
    ASSERT_TRUE(trails->StartBound(TrailSpec("Spark", 1.0f, "", ""), target, start));

    const TrailEffects::TrailState state = trails->GetTrailState(0);
    const float r = kFirstDraws[0] / 32767.0f;
    // 18467 is odd: the bend goes to the side of (-(P.y - T.y), -(T.x - P.x)).
    EXPECT_NEAR(state.control.x, 100.0f + 600.0f * r - 400.0f, 1e-2f);
    EXPECT_NEAR(state.control.y, 500.0f - 400.0f * r - 600.0f, 1e-2f);
    // Worked: 6334 / 32767 is about 0.1933, so the target speed is 200 + 800 * 0.1933 = 354.64.
    // The side speed lies between 100 and half of that, 177.32, at 26500 / 32767 of the span,
    // about 162.53.
    const float targetSpeed = 200.0f + 800.0f * kFirstDraws[2] / 32767.0f;
    EXPECT_NEAR(state.targetSpeed, targetSpeed, 1e-3f);
    EXPECT_NEAR(state.sideSpeed, 100.0f + (targetSpeed / 2.0f - 100.0f) * kFirstDraws[3] / 32767.0f, 1e-3f);
    EXPECT_NEAR(state.targetSpeed, 354.643f, 1e-3f);
    EXPECT_NEAR(state.sideSpeed, 162.534f, 1e-3f);
    EXPECT_EQ(state.position.x, start.x);
    EXPECT_EQ(state.position.y, start.y);

    // One frame: toward the bend by the side speed, then toward the target.
    trails->Update(0.1f);
    const TrailEffects::TrailState moved = trails->GetTrailState(0);
    // With Update(0.1), each step is 0.1 times its speed: 16.2534 toward the control point, then
    // 35.4643 from there toward the target.
    const float towardBend = Length(start, state.control);
    const FloatPoint bent{start.x + (state.control.x - start.x) / towardBend * 16.2534f,
                          start.y + (state.control.y - start.y) / towardBend * 16.2534f};
    const FloatPoint goal = TargetInWorld(*target);
    const float towardGoal = Length(bent, goal);
    EXPECT_NEAR(moved.position.x, bent.x + (goal.x - bent.x) / towardGoal * 35.4643f, 1e-2f);
    EXPECT_NEAR(moved.position.y, bent.y + (goal.y - bent.y) / towardGoal * 35.4643f, 1e-2f);
}

// Start range 0..0 bends the path beside the start, 1..1 beside the target:
// the control point lies the whole distance away, square to the way.
TEST_F(TrailEffectsTest, TheStartRangePlacesTheBendBesideTheStartOrTheTarget) {
    const FloatPoint start{200.0f, 600.0f};
    const FloatPoint end{600.0f, 300.0f};
    for (const float share : {0.0f, 1.0f}) {
        SCOPED_TRACE(share);
        TrailSpec request("Spark", 1.0f, "", "");
        request.startRangeMin = share;
        request.startRangeMax = share;
        const auto target = MakeTarget(end);
        const FloatPoint goal = TargetInWorld(*target);
        // Both trails run in the same TrailEffects, so each reads its own state at the index it
        // was added at.
        const size_t index = trails->GetTrailCount();
        ASSERT_TRUE(trails->StartBound(request, target, start));
        const FloatPoint control = trails->GetTrailState(index).control;
        const FloatPoint bend = share == 0.0f ? start : goal;
        EXPECT_NEAR(Length(control, bend), Length(start, goal), 1e-2f);
        // A zero dot product between the offset from the bend and the way means the control point
        // stands square to the way. Dividing by the squared length keeps the tolerance from
        // growing with the distance.
        const float dot =
            (control.x - bend.x) * (goal.x - start.x) + (control.y - bend.y) * (goal.y - start.y);
        EXPECT_NEAR(dot / (Length(start, goal) * Length(start, goal)), 0.0f, 1e-4f);
    }
}

// The binding is attached at the start, not detached before arrival, and detached once with its
// token on arrival; the trail's last position equals the target exactly.
TEST_F(TrailEffectsTest, ATrailThatArrivesTellsItsListenersOnceAndThenGivesItsTargetBack) {
    const auto target = MakeTarget({900.0f, 80.0f});
    ASSERT_TRUE(trails->StartBound(TrailSpec("Spark", 1.0f, "", ""), target, {120.0f, 640.0f}));
    EXPECT_EQ(target->attached, 1);

    trails->Update(kFrame);
    EXPECT_EQ(counter.arrivals, 0);
    EXPECT_TRUE(target->detached.empty());
    ASSERT_TRUE(RunUntilArrived(1));
    EXPECT_EQ(target->detached, std::vector<int>{7});
    const TrailEffects::TrailState state = trails->GetTrailState(0);
    const FloatPoint goal = TargetInWorld(*target);
    EXPECT_EQ(state.position.x, goal.x);
    EXPECT_EQ(state.position.y, goal.y);
    EXPECT_TRUE(state.arrived);

    // The emitter stops and its last particles play out; then the trail goes.
    for (int frame = 0; frame < kFrameLimit && trails->GetTrailCount() > 0; ++frame) {
        trails->Update(kFrame);
        EXPECT_FALSE(trails->GetTrailCount() > 0 && trails->GetTrailEmitter(0)->GetEmitter().IsEmitting());
    }
    EXPECT_EQ(trails->GetTrailCount(), 0u);
    EXPECT_EQ(counter.arrivals, 1);
    EXPECT_EQ(target->detached.size(), 1u);
}

// A panel sliding in: the target is read every frame, and the trail lands on
// where it stands at the end.
TEST_F(TrailEffectsTest, ATrailFollowsAMovingTarget) {
    // The target starts off screen at x -100 and moves 4 window pixels a frame until it rests at x
    // 150 in screen space.
    const auto target = MakeTarget({-100.0f, 300.0f});
    ASSERT_TRUE(trails->StartBound(TrailSpec("Spark", 1.0f, "", ""), target, {500.0f, 600.0f}));
    const FloatPoint rest = MapScreenPointToWindow(*screen, {150.0f, 300.0f});
    for (int frame = 0; frame < kFrameLimit && counter.arrivals == 0; ++frame) {
        target->position.x = std::min(target->position.x + 4.0f, rest.x);
        trails->Update(kFrame);
    }
    ASSERT_EQ(counter.arrivals, 1);
    const FloatPoint goal = TargetInWorld(*target);
    EXPECT_EQ(trails->GetTrailState(0).position.x, goal.x);
    EXPECT_EQ(trails->GetTrailState(0).position.y, goal.y);
}

TEST_F(TrailEffectsTest, TheCopiedEmitterFliesOnItsOwnAndTheFollowerMovesWithTheTrail) {
    // Inner sits inside a panel, yet its copy has no parent link and its bounds follow the trail's
    // screen point; the scale 1.5 passes on to the emitter.
    TrailSpec request("Inner", 1.5f, "", "");
    request.follower = kol::MakeRef<DrawCountingGraphic>();
    auto& follower = static_cast<DrawCountingGraphic&>(*request.follower);
    // The follower's second position is zeroed when the trail starts, then set to the trail's
    // offset from the start on each update.
    follower.GetPlacement().positions[0] = {40.0f, 50.0f};
    follower.GetPlacement().positions[1] = {9.0f, 9.0f};
    const FloatPoint start{40.0f, 50.0f};
    ASSERT_TRUE(trails->Start(start, {800.0f, 90.0f}, request));

    kol::TParticleEmitter& emitter = *trails->GetTrailEmitter(0);
    EXPECT_TRUE(emitter.IsEnabled());
    EXPECT_EQ(emitter.GetParentLink(), nullptr);
    EXPECT_FLOAT_EQ(emitter.GetEmitter().GetScale(), 1.5f);
    EXPECT_EQ(follower.GetPlacement().positions[1].x, 0.0f);
    EXPECT_EQ(follower.GetPlacement().positions[1].y, 0.0f);
    for (int frame = 0; frame < 5; ++frame) {
        trails->Update(kFrame);
    }
    const TrailEffects::TrailState state = trails->GetTrailState(0);
    // Placed at the trail's point in the screen's world, whatever its pattern's panel.
    const kol::FloatRect bounds = emitter.GetGraphic()->GetBounds(true);
    EXPECT_FLOAT_EQ(bounds.left, state.position.x);
    EXPECT_FLOAT_EQ(bounds.top, state.position.y);
    EXPECT_FLOAT_EQ(follower.GetPlacement().positions[1].x, state.position.x - start.x);
    EXPECT_FLOAT_EQ(follower.GetPlacement().positions[1].y, state.position.y - start.y);
    trails->Draw();
    EXPECT_EQ(follower.draws, 1);

    // After arrival the follower is no longer drawn, and TrailEffects holds no reference to it;
    // the one left belongs to the request.
    ASSERT_TRUE(RunUntilArrived(1));
    trails->Draw();
    EXPECT_EQ(follower.draws, 1);
    EXPECT_EQ(follower.GetRefCount(), 1);
}

// Missing names no emitter, so StartBound fails without attaching the target, yet star_fly is
// already playing.
TEST_F(TrailEffectsTest, WithoutItsEmitterNoTrailIsMadeButTheStartSoundHasPlayed) {
    const auto target = MakeTarget({500.0f, 100.0f});
    EXPECT_FALSE(trails->StartBound(TrailSpec("Missing", 1.0f, "star_fly", ""), target, {10.0f, 10.0f}));
    EXPECT_EQ(trails->GetTrailCount(), 0u);
    EXPECT_EQ(target->attached, 0);
    EXPECT_EQ(CountPlaying("star_fly"), 1);
}

// The start sound plays during the flight; on arrival it stops and the arrival sound starts.
TEST_F(TrailEffectsTest, TheStartSoundStopsAtTheArrivalAndTheArrivalSoundPlays) {
    ASSERT_TRUE(
        trails->Start({100.0f, 100.0f}, {900.0f, 700.0f}, TrailSpec("Spark", 1.0f, "star_fly", "time_up")));
    trails->Update(kFrame);
    EXPECT_EQ(CountPlaying("star_fly"), 1);
    EXPECT_EQ(CountPlaying("time_up"), 0);
    ASSERT_TRUE(RunUntilArrived(1));
    EXPECT_EQ(CountPlaying("star_fly"), 0);
    EXPECT_EQ(CountPlaying("time_up"), 1);
}

// Deactivating the screen stops the start sound on the next update, without counting an arrival.
TEST_F(TrailEffectsTest, TheStartSoundStopsWhenTheScreenIsNoLongerActive) {
    ASSERT_TRUE(trails->Start({100.0f, 100.0f}, {900.0f, 700.0f}, TrailSpec("Spark", 1.0f, "star_fly", "")));
    trails->Update(kFrame);
    EXPECT_EQ(CountPlaying("star_fly"), 1);
    screen->SetActive(false);
    trails->Update(kFrame);
    EXPECT_EQ(CountPlaying("star_fly"), 0);
    EXPECT_EQ(counter.arrivals, 0);
}

TEST_F(TrailEffectsTest, ASlowMachinePlaysNoStartSounds) {
    kol::PerformanceProfiler& profiler = bed.GetContext().GetRenderer()->GetProfiler();
    // With the default performance check held, the trail is still made, but star_fly does not
    // start.
    kol::testing::HoldDefaultPerformanceCheck(profiler);
    ASSERT_TRUE(profiler.HasCheck(""));
    ASSERT_TRUE(trails->Start({100.0f, 100.0f}, {900.0f, 700.0f}, TrailSpec("Spark", 1.0f, "star_fly", "")));
    EXPECT_EQ(CountPlaying("star_fly"), 0);
    EXPECT_EQ(trails->GetTrailCount(), 1u);
}

// The copies never join the screen's list (the screen would advance and draw
// them a second time); going, the trail effects let go of every copy and
// binding without giving the bindings back.
TEST_F(TrailEffectsTest, TheDestructorLeavesTheScreensListAsItWasAndReleasesTheTrails) {
    // A bound trail and a pointed one run for a frame; the screen's object count must not change.
    const size_t objectsBefore = screen->GetObjects().GetObjects().size();
    const auto target = MakeTarget({500.0f, 100.0f});
    ASSERT_TRUE(trails->StartBound(TrailSpec("Spark", 1.0f, "", ""), target, {10.0f, 10.0f}));
    ASSERT_TRUE(trails->Start({10.0f, 10.0f}, {400.0f, 400.0f}, TrailSpec("Inner", 1.0f, "", "")));
    const RefCounterPtr<kol::TParticleEmitter> first = trails->GetTrailEmitter(0);
    const RefCounterPtr<kol::TParticleEmitter> second = trails->GetTrailEmitter(1);
    trails->Update(kFrame);
    EXPECT_EQ(screen->GetObjects().GetObjects().size(), objectsBefore);

    subscription.Reset();
    trails.reset();
    // Each count of 1 is the test's own pointer, so TrailEffects released both emitter copies and
    // the binding, and the detach list stays empty.
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(target->GetRefCount(), 1);
    EXPECT_TRUE(target->detached.empty());
    EXPECT_EQ(screen->GetObjects().GetObjects().size(), objectsBefore);
}

// Slow sets TrailMagnetMin to 0, and Upside sets a minimum of 500 above a maximum of 100. Both
// must throw with the properties node's path in the message, while the fixture's 200 and 1000 are
// accepted.
TEST_F(TrailEffectsTest, MagnetSpeedsThatCouldKeepATrailFromArrivingAreRefused) {
    for (const char* name : {"Slow", "Upside"}) {
        SCOPED_TRACE(name);
        const RefCounterPtr<kol::TScreen> other = bed.MakeScreen(name);
        EXPECT_EQ(
            kol::testing::ThrownMessage([&] { TrailEffects refused(*other, *other->GetPropertiesNode()); }),
            std::string("TrailMagnetMin must be above 0 and TrailMagnetMax at least TrailMagnetMin "
                        "(test/Screens/") +
                name + "/Properties).");
    }
    EXPECT_EQ(trails->GetMagnetMin(), 200.0f);
    EXPECT_EQ(trails->GetMagnetMax(), 1000.0f);
}

}  // namespace
}  // namespace Ombrion
