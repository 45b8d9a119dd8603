/*
 * Tests the timeline objects that connect a timeline animation to what it moves: sprites over a
 * graphic or over a TObject, effect players that start sounds and particle clones, and
 * TObjectDummy. Objects come from XML loaded into the AnimationTestBed, which also supplies the
 * screen, window and sound state that the checks read back. Graphics keep a base position at
 * placement index 0 and the animated offset at index 1, and keyframes and drags write to index 1.
 * Particle tests share one fixture, whose TObject list receives started clones and loses them
 * again when their effect ends or the player goes.
 */
#include "engine/ui/TimelineObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/graphics/DummyCapableGraphic.h"
#include "engine/ui/TObjectContainer.h"
#include "engine/ui/TObjectDummy.h"
#include "engine/ui/TimelineAnimation.h"
#include "engine/ui/TimelineEffectTObject.h"
#include "engine/ui/TimelineSpriteTObject.h"
#include "engine/ui/tests/AnimationTestBed.h"

namespace kol {
namespace {

using testing::TestEmitterObject;
using testing::TestGraphicObject;
using testing::ValueGraphic;

// Looks an id up anywhere in the list, including inside containers; a miss records a test failure
// naming the id and returns an empty pointer.
template <typename T>
RefCounterPtr<T> Find(const TObjectList& list, const std::string& id) {
    RefCounterPtr<T> found;
    EXPECT_TRUE(list.FindObjectRecursive(id, found)) << id;
    return found;
}

// Collects the tracks an object accepts into a vector, so that whole lists compare in one check,
// order included.
std::vector<int> SupportedTracks(const TimelineObject& object) {
    std::vector<int> tracks;
    object.GetSupportedTracks(tracks);
    return tracks;
}

// Counts change notifications, so tests can tell whether a pick or drag reported a move.
class ChangeCounter : public TimelineMovableObjectEventSink {
public:
    void OnMovableObjectChanged(TimelineMovableObject& /*object*/) override { ++changes; }

    int changes = 0;
};

class TimelineObjectTest : public ::testing::Test {
protected:
    testing::AnimationTestBed bed;
};

// A framed sprite with a single frame has no sprite-frame track, and a sprite over a capable
// graphic also has no pivot track; all other tracks appear in the same order in each list.
TEST(TimelineObjects, TypeNamesAndTracks) {
    EXPECT_EQ(TimelineSpeed(1.0f).GetTypeName(), "TimelineSpeed");
    EXPECT_EQ(SupportedTracks(TimelineSpeed(1.0f)), std::vector<int>{kSpeedTrack});
    EXPECT_EQ(TimelineEffect().GetTypeName(), "TimelineEffect");
    EXPECT_EQ(SupportedTracks(TimelineEffect()), std::vector<int>{kEffectTrack});
    const testing::FramedSprite single(1);
    const testing::FramedSprite framed(2);
    EXPECT_EQ(single.GetTypeName(), "TimelineSprite");
    EXPECT_EQ(SupportedTracks(single),
              (std::vector<int>{kPositionTrack, kPivotTrack, kRotationTrack, kScaleTrack, kAlphaTrack}));
    EXPECT_EQ(SupportedTracks(framed), (std::vector<int>{kPositionTrack, kPivotTrack, kRotationTrack,
                                                         kScaleTrack, kAlphaTrack, kSpriteFrameTrack}));
    const TimelineSpriteCapableGraphic overGraphic(MakeRef<ValueGraphic>(), nullptr);
    EXPECT_EQ(overGraphic.GetTypeName(), "TimelineSprite");
    EXPECT_EQ(SupportedTracks(overGraphic),
              (std::vector<int>{kPositionTrack, kRotationTrack, kScaleTrack, kAlphaTrack}));
}

// Keys for tracks the sprite does not support are dropped while settings are read, while the
// supported alpha and scale keys at frame 0 reach the graphic at once.
TEST(TimelineObjects, ASpriteOverAGraphicIgnoresPivotAndSpriteFrameKeys) {
    const RefCounterPtr<ValueGraphic> graphic = MakeRef<ValueGraphic>();
    RefCounterPtr<TimelineAnimation> animation = MakeRef<TimelineAnimation>();
    animation->BindSprite(MakeRef<TimelineSpriteCapableGraphic>(graphic, nullptr));
    animation->ReadSettings(*testing::ParseXml(
        "<TimelineAnimation><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
        "<KeyFrame><Type>pivot</Type><Frame>0</Frame><PivotOffset>5,5</PivotOffset></KeyFrame>"
        "<KeyFrame><Type>spriteframe</Type><Frame>0</Frame><FrameIndex>2</FrameIndex></KeyFrame>"
        "<KeyFrame><Type>alpha</Type><Frame>0</Frame><Alpha>0.5</Alpha></KeyFrame>"
        "<KeyFrame><Type>scale</Type><Frame>0</Frame><Scale>2,3</Scale></KeyFrame>"
        "</ObjectAnimation></TimelineAnimation>"));
    // The test reads the sprite's own keys from the second object animation.
    const TimelineObjectAnimation& sprite = *animation->GetObjectAnimations()[1];
    EXPECT_TRUE(sprite.GetTrack(kPivotTrack).empty());
    EXPECT_TRUE(sprite.GetTrack(kSpriteFrameTrack).empty());
    // Keyframe values land at placement index 1, the animated layer, and leave index 0 alone.
    EXPECT_EQ(graphic->GetAlpha(1), 0.5f);
    EXPECT_EQ(graphic->GetScale(1), (FloatPoint{2.0f, 3.0f}));
}

// A TObject whose graphic already has capabilities is used as is, so the sprite returns that very
// graphic.
TEST_F(TimelineObjectTest, ASpriteOfATObjectMovesTheObjectsGraphic) {
    const RefCounterPtr<TObjectList> objects = bed.LoadObjects(
        "<TTestGraphic><Star><Position>100,50</Position></Star></TTestGraphic>"
        "<TTestEmitter><Sparks/></TTestEmitter><TTestObject><Plain/></TTestObject>");
    const RefCounterPtr<TestGraphicObject> star = Find<TestGraphicObject>(*objects, "Star");
    const TimelineSpriteTObject sprite(star);
    EXPECT_EQ(&sprite.GetGraphic(), star->graphic.Get());
    EXPECT_EQ(&sprite.GetTObject(), star.Get());

    // A graphic without capabilities is wrapped: it moves, but does not turn.
    const RefCounterPtr<TestEmitterObject> sparks = Find<TestEmitterObject>(*objects, "Sparks");
    // The emitter's graphic is wrapped: position writes pass through to the emitter's placement,
    // but rotation is dropped and reads back as 0.
    const TimelineSpriteTObject emitterSprite(sparks);
    emitterSprite.GetGraphic().GetPlacement().positions[1] = {3.0f, 4.0f};
    emitterSprite.GetGraphic().SetRotation(90.0f, 1);
    EXPECT_EQ(sparks->emitter->GetPlacement().positions[1], (FloatPoint{3.0f, 4.0f}));
    EXPECT_EQ(emitterSprite.GetGraphic().GetRotation(1), 0.0f);

    // An object without a graphic moves nothing.
    const TimelineSpriteTObject plainSprite(Find<TObject>(*objects, "Plain"));
    // An object with no graphic gets a DummyCapableGraphic, so the write below only has to succeed
    // and changes nothing visible.
    ASSERT_NE(dynamic_cast<DummyCapableGraphic*>(&plainSprite.GetGraphic()), nullptr);
    plainSprite.GetGraphic().GetPlacement().positions[1] = {3.0f, 4.0f};
}

// The graphic is 40 by 20 at base (100,50) plus offset (10,10), so its center is at world
// (130,70).
TEST_F(TimelineObjectTest, APickableSpriteIsPickedAndDraggedInWindowCoordinates) {
    const RefCounterPtr<ValueGraphic> graphic = MakeRef<ValueGraphic>(FloatPoint{40.0f, 20.0f});
    graphic->GetPlacement().positions[0] = {100.0f, 50.0f};
    graphic->GetPlacement().positions[1] = {10.0f, 10.0f};
    TimelineSpriteCapableGraphic sprite(graphic, &bed.GetScreen());
    ASSERT_EQ(sprite.GetMovableObject(), &sprite);
    ChangeCounter counter;
    EventSubscription subscription(sprite.GetEvents(), &counter);
    int distance = -1;
    FloatPoint position;
    // Sprites start unpickable: Pick fails, and Drag neither moves the offset nor raises a change.
    EXPECT_FALSE(sprite.Pick({0, 0}, distance, position));
    sprite.Drag({0.0f, 0.0f}, {0, 0}, {50, 50});
    EXPECT_EQ(graphic->GetPlacement().positions[1], (FloatPoint{10.0f, 10.0f}));
    EXPECT_EQ(counter.changes, 0);

    sprite.SetPickable(true);
    const WorldMapping mapping =
        bed.GetScreen().GetWorldProjection()->GetMapping(*bed.GetContext().GetWindow());
    // Picks take window coordinates, so the world center is mapped through the screen's projection
    // first.
    const WindowPoint center = MapWorldToWindow({130.0f, 70.0f}, mapping);
    ASSERT_TRUE(sprite.Pick(center, distance, position));
    EXPECT_EQ(distance, 0);
    // Pick reports the animated offset, not the drawn position, as the position to drag from.
    EXPECT_EQ(position, (FloatPoint{10.0f, 10.0f}));
    ASSERT_TRUE(sprite.Pick({center.x + 3, center.y - 4}, distance, position));
    // Distance is in window pixels from the center: an offset of (3,-4) gives 5.
    EXPECT_EQ(distance, 5);

    // The window drag is mapped back to world space, and its world delta is added to the offset
    // passed in, raising one change.
    sprite.Drag({10.0f, 10.0f}, center, {center.x + 30, center.y + 40});
    const FloatPoint start = MapWindowToWorld(center, mapping);
    const FloatPoint end = MapWindowToWorld({center.x + 30, center.y + 40}, mapping);
    EXPECT_EQ(graphic->GetPlacement().positions[1],
              (FloatPoint{10.0f + end.x - start.x, 10.0f + end.y - start.y}));
    EXPECT_GT(end.x, start.x);
    EXPECT_EQ(counter.changes, 1);
    subscription.Reset();

    // With no screen there is no mapping to pick through, so Pick fails even when the sprite is
    // pickable.
    TimelineSpriteCapableGraphic withoutContext(graphic, nullptr);
    withoutContext.SetPickable(true);
    EXPECT_FALSE(withoutContext.Pick(center, distance, position));
}

// The dummy's graphic has alpha 0 at index 0, so it holds a place without showing; the clone keeps
// the id and screen but gets a graphic of its own.
TEST_F(TimelineObjectTest, ADummyStandsInWithoutDrawingAndItsCloneKeepsTheId) {
    const RefCounterPtr<TObjectDummy> dummy = MakeRef<TObjectDummy>(bed.GetScreen(), "Missing", nullptr);
    EXPECT_EQ(dummy->GetId(), "Missing");
    EXPECT_TRUE(dummy->IsEnabled());
    ASSERT_NE(dynamic_cast<DummyCapableGraphic*>(dummy->GetGraphic()), nullptr);
    EXPECT_EQ(static_cast<DummyCapableGraphic*>(dummy->GetGraphic())->GetAlpha(0), 0.0f);
    const RefCounterPtr<TObject> clone = dummy->Clone();
    EXPECT_EQ(clone->GetId(), "Missing");
    EXPECT_NE(clone->GetGraphic(), dummy->GetGraphic());
    EXPECT_EQ(&clone->GetScreen(), &bed.GetScreen());
}

// A sound name starts that sound and a name prefixed with ~ stops it, and records apply in list
// order.
TEST_F(TimelineObjectTest, SoundRecordsStartAndStopTheirEvents) {
    const RefCounterPtr<TObjectList> objects = bed.LoadObjects("");
    TimelineEffectTObject effect(MakeRef<ValueGraphic>(), objects);
    effect.PlayEffects({{EffectRecord::kSound, "Ding"}, {EffectRecord::kSound, ""}});
    EXPECT_TRUE(bed.IsSoundPlaying("Ding"));
    EXPECT_FALSE(bed.IsSoundPlaying("Hum"));
    effect.PlayEffects({{EffectRecord::kSound, "Hum"}, {EffectRecord::kSound, "~Ding"}});
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
    EXPECT_TRUE(bed.IsSoundPlaying("Hum"));
    // Start and stop in one batch leave the sound off, because the stop comes second.
    effect.PlayEffects({{EffectRecord::kSound, "Ding"}, {EffectRecord::kSound, "~Ding"}});
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
    // Unknown sound names and a record of another type must pass without a failing check.
    effect.PlayEffects({{EffectRecord::kSound, "Unknown"}, {EffectRecord::kSound, "~Unknown"}, {7, "Hum"}});
}

// Smoke sits at the top level, Sparks is disabled and placed at (5,-5) inside Box, and Last is no
// emitter; the effect graphic sits at base (100,50) with offset (20,0).
class ParticleEffectTest : public TimelineObjectTest {
protected:
    void SetUp() override {
        objects = bed.LoadObjects(
            "<TTestEmitter><Smoke/></TTestEmitter>"
            "<TTestContainer><Box><TTestEmitter><Sparks><Enabled>false</Enabled><Position>5,-5</Position>"
            "</Sparks></TTestEmitter></Box></TTestContainer>"
            "<TTestObject><Last/></TTestObject>");
        graphic->GetPlacement().positions[0] = {100.0f, 50.0f};
        graphic->GetPlacement().positions[1] = {20.0f, 0.0f};
        effect = MakeRef<TimelineEffectTObject>(graphic, objects);
    }

    // Only top-level ids, in list order, so appended clones show at the end.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const RefCounterPtr<TObjectBase>& object : objects->GetObjects()) {
            ids.push_back(object->GetId());
        }
        return ids;
    }

    // at() fails the test on a missing index instead of reading past the running effects.
    TestEmitterObject& Running(size_t index) const {
        return static_cast<TestEmitterObject&>(*effect->GetRunningEffects().at(index));
    }

    RefCounterPtr<TObjectList> objects;
    RefCounterPtr<ValueGraphic> graphic = MakeRef<ValueGraphic>();
    RefCounterPtr<TimelineEffectTObject> effect;
};

// A particle record clones the named emitter, even a disabled one nested in a container, and
// appends the clone, enabled and emitting, to the top level.
TEST_F(ParticleEffectTest, AParticleRecordStartsAClonePlacedAtTheAnimatedGraphic) {
    const RefCounterPtr<TestEmitterObject> sparks = Find<TestEmitterObject>(*objects, "Sparks");
    effect->PlayEffects({{EffectRecord::kParticle, "Sparks"}});
    ASSERT_EQ(effect->GetRunningEffects().size(), 1u);
    TestEmitterObject& clone = Running(0);
    EXPECT_NE(&clone, sparks.Get());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Smoke", "Box", "Last", "Sparks"}));
    EXPECT_EQ(objects->GetObjects().back().Get(), &clone);
    EXPECT_TRUE(clone.IsEnabled());
    EXPECT_TRUE(clone.emitter->IsEmitting());
    EXPECT_FALSE(sparks->emitter->IsEmitting());
    EXPECT_FALSE(sparks->IsEnabled());
    // The clone is anchored to the graphic: base (100,50) + offset (20,0) + its own (5,-5) gives
    // (125,45).
    EXPECT_EQ(clone.emitter->GetPlacement().GetAnchoredPosition(), (FloatPoint{125.0f, 45.0f}));
    // The clone follows the graphic as the animation moves it.
    graphic->GetPlacement().positions[1] = {40.0f, 10.0f};
    EXPECT_EQ(clone.emitter->GetPlacement().GetAnchoredPosition(), (FloatPoint{145.0f, 55.0f}));

    // An unknown name starts nothing, while a repeated name starts a further clone.
    effect->PlayEffects({{EffectRecord::kParticle, "Sparks"}, {EffectRecord::kParticle, "Nowhere"}});
    EXPECT_EQ(effect->GetRunningEffects().size(), 2u);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Smoke", "Box", "Last", "Sparks", "Sparks"}));
}

// A clone is removed only at a screen update that finds its emitter no longer emitting and with no
// particles alive.
TEST_F(ParticleEffectTest, ClonesLeaveAtTheFirstScreenUpdateAfterTheirEffectEnded) {
    effect->PlayEffects({{EffectRecord::kParticle, "Sparks"}, {EffectRecord::kParticle, "Smoke"}});
    ASSERT_EQ(effect->GetRunningEffects().size(), 2u);
    // The extra reference keeps the clone alive after removal, so its anchor can still be checked.
    const RefCounterPtr<TestEmitterObject> first(&Running(0));
    first->emitter->emitting = false;
    first->emitter->particlesAlive = true;
    bed.GetScreen().Update();
    EXPECT_EQ(effect->GetRunningEffects().size(), 2u);
    first->emitter->particlesAlive = false;
    EXPECT_EQ(Ids().size(), 5u);
    bed.GetScreen().Update();
    ASSERT_EQ(effect->GetRunningEffects().size(), 1u);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Smoke", "Box", "Last", "Smoke"}));
    // A removed clone is detached from the graphic it followed.
    EXPECT_EQ(first->emitter->GetPlacement().anchorProvider, nullptr);
}

// Destroying the player removes its clones from the list and detaches them.
TEST_F(ParticleEffectTest, AnEffectPlayerTakesItsClonesAlongWhenItGoes) {
    effect->PlayEffects({{EffectRecord::kParticle, "Sparks"}});
    const RefCounterPtr<TestEmitterObject> clone(&Running(0));
    effect.Reset();
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Smoke", "Box", "Last"}));
    EXPECT_EQ(clone->emitter->GetPlacement().anchorProvider, nullptr);
    // Screen updates no longer reach the player.
    bed.GetScreen().Update();
}

// Names are appended after existing entries; nested emitters count, and non-emitters such as Last
// do not.
TEST_F(ParticleEffectTest, ListsTheEmittersOfTheScreenAndItsPanels) {
    std::vector<std::string> names{"Before"};
    effect->ListParticleEffects(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Before", "Smoke", "Sparks"}));
}

}  // namespace
}  // namespace kol
