/*
 * Tests the field's shared particle-effect drawer, which keeps a pool of emitters per effect name
 * on its own field layer. Playing a name with a timeline graphic reuses a pooled emitter started
 * within a tenth of a second, or else adds a copy. After bursts end, the pool shrinks to one
 * disabled emitter that stays as the template for later copies. Emitters are placed at their
 * graphic's current screen position, both when drawn and before their first update.
 * CellTimelineEffect routes particle key-frame entries to a single drawer on the field and plays
 * and stops sound entries itself.
 */
#include "game/board/cells/CellDrawerEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/CadiSoundEventSink.h"
#include "engine/ui/TimelineObject.h"
#include "game/board/cells/CellDrawerDestroyBall.h"
#include "game/board/cells/CellTimelineEffect.h"
#include "game/board/field/FindCellDrawerAt.h"
#include "game/board/tests/BallTestBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::MakeRef;
using kol::RefCounterPtr;
using kol::TimelineSpriteCapableGraphic;

// 400 frames of 0.05 s give the loops a 20 s ceiling.
constexpr float kFrame = 0.05f;
constexpr int kFrameLimit = 400;

// "Sparks" plays 0.5 s, "Long" 2 s; their particles live 0.2 s.
constexpr const char* kEmitters =
    "<TParticleEmitter><Sparks><Enabled>false</Enabled><Source>fx/board.ptc</Source>"
    "<EmitterName>Sparks</EmitterName></Sparks><Long><Enabled>false</Enabled><Source>fx/board.ptc</Source>"
    "<EmitterName>Long</EmitterName></Long></TParticleEmitter>";

// "symbol_destroy": two frames of 0.125 s whose first key frame starts "Sparks".
std::string DestroyWithSparks() {
    // Named after the drawer context's animation screen so the match screen's lookup finds it. The
    // speed key gives each frame 0.125 s, and the effect key fires the "Sparks" particle entry on
    // frame 0.
    return std::string("<Animations><Match><ScreenName>") + FieldDrawContext::kAnimationsName +
           "</ScreenName><Animation><Name>symbol_destroy</Name><TimelineAnimation><FrameCount>2</FrameCount>"
           "<ObjectAnimation><ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame>"
           "<FrameTime>0.125</FrameTime></KeyFrame></"
           "ObjectAnimation><ObjectAnimation><ObjectId>TimelineEffect"
           "</ObjectId><KeyFrame><Type>effect</Type><Frame>0</Frame><Effects><Effect><EffectType>particle"
           "</EffectType><EffectString>Sparks</EffectString></Effect></Effects></KeyFrame></ObjectAnimation>"
           "</TimelineAnimation></Animation></Match></Animations>";
}

void WriteEffects(const kol::testing::DataFolder& data) {
    // Both emitters share one particle type with a 0.2 s life; only their play time differs, 0.5 s
    // against 2 s.
    const host::particles::PtcParticleType type = kol::testing::SampleType(40.0f, 0.2f, {255, 255, 0, 255});
    host::particles::PtcFolder root;
    root.entries = {kol::testing::EmitterEntry("Sparks", kol::testing::SampleEmitter(type, 0.5f)),
                    kol::testing::EmitterEntry("Long", kol::testing::SampleEmitter(type, 2.0f))};
    data.WriteGameData("fx/board.ptc", host::particles::WritePtcFile(root));
    data.WriteGameData("xml/animations.xml", DestroyWithSparks());
}

class CellDrawerEffectTest : public ::testing::Test {
protected:
    // The animated graphic of a new ball at the cell.
    RefCounterPtr<TimelineSpriteCapableGraphic> GraphicAt(const CellPosition& cell) const {
        // Each call adds a new ball, so every graphic stands at its own cell.
        return MakeRef<TimelineSpriteCapableGraphic>(bed.AddBall(cell)->GetSymbolImage(),
                                                     bed.Parts().screen.Get());
    }
    void Advance(float seconds) const {
        // The 0.001 tolerance keeps float rounding from adding a frame: 0.2 s gives 4 frames and 0
        // s gives none.
        for (float left = seconds; left > 0.001f; left -= kFrame) {
            bed.Field().Update(kFrame);
        }
    }
    size_t PoolSize(const CellDrawerEffect& effects, const std::string& name) const {
        const CellDrawerEffect::Pool* pool = effects.FindPool(name);
        // A missing pool counts as 0, so a name never started can be checked the same way.
        return pool == nullptr ? 0 : pool->size();
    }

    // No board settings, the two emitter definitions, and WriteEffects to fill the data folder
    // before loading.
    testing::BallTestBed bed{"", kEmitters, WriteEffects};
};

TEST_F(CellDrawerEffectTest, StartsOfOneNameWithinATenthOfASecondShareOneEmitter) {
    const struct {
        float gap;
        size_t emitters;
    } cases[] = {{0.0f, 1}, {0.05f, 1}, {0.2f, 2}, {0.3f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        const auto effects = MakeRef<CellDrawerEffect>(bed.Context());
        bed.Field().Add(effects, CellDrawerEffect::kFieldLayer);
        effects->Play("Sparks", GraphicAt({1, 1}));
        Advance(c.gap);
        effects->Play("Sparks", GraphicAt({2, 1}));
        EXPECT_EQ(PoolSize(*effects, "Sparks"), c.emitters);
        EXPECT_EQ(effects->GetActiveCount(), 2u);
        // Removing the drawer lets the next case start with empty pools.
        bed.Field().Remove(*effects);
    }
}

TEST_F(CellDrawerEffectTest, APoolShrinksToOneHiddenEmitterWhichIsCopiedForTheNextStart) {
    const auto effects = MakeRef<CellDrawerEffect>(bed.Context());
    bed.Field().Add(effects, CellDrawerEffect::kFieldLayer);
    // Each start comes 0.2 s after the last while every earlier 2 s "Long" burst still plays, so
    // each needs its own emitter: 5 in all.
    for (int start = 0; start < 5; ++start) {
        effects->Play("Long", GraphicAt({start + 1, 2}));
        Advance(0.2f);
    }
    const CellDrawerEffect::Pool& pool = *effects->FindPool("Long");
    EXPECT_EQ(pool.size(), 5u);
    EXPECT_EQ(effects->GetActiveCount(), 5u);

    int frames = 0;
    // Runs until every burst and its 0.2 s particles are done.
    while (effects->GetActiveCount() > 0) {
        bed.Field().Update(kFrame);
        ASSERT_LT(++frames, kFrameLimit) << "the burst never ends";
    }
    ASSERT_EQ(pool.size(), 1u);
    const RefCounterPtr<kol::TParticleEmitter> hidden = pool.front();
    EXPECT_FALSE(hidden->IsEnabled());
    EXPECT_EQ(bed.Field().GetLayer(CellDrawerEffect::kFieldLayer).size(), 1u) << "the drawer lives on";

    // The next start leaves the hidden emitter at the front as the template and appends an
    // enabled, playing copy.
    effects->Play("Long", GraphicAt({1, 3}));
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool.front(), hidden);
    EXPECT_FALSE(hidden->IsEnabled());
    EXPECT_TRUE(pool.back()->IsEnabled());
    EXPECT_TRUE(pool.back()->GetEmitter().IsPlaying());
    bed.Field().Update(kFrame);
    EXPECT_EQ(effects->GetActiveCount(), 1u);
}

TEST_F(CellDrawerEffectTest, AnEffectIsDrawnWhereItsGraphicStandsNow) {
    const auto effects = MakeRef<CellDrawerEffect>(bed.Context());
    bed.Field().Add(effects, CellDrawerEffect::kFieldLayer);
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 2});
    const auto graphic = MakeRef<TimelineSpriteCapableGraphic>(ball->GetSymbolImage(), nullptr);
    effects->Play("Sparks", graphic);
    const kol::ParticleEmitter& emitter = effects->FindPool("Sparks")->front()->GetEmitter();
    // The ball's draw offset moves it in cell units, and positions[2] adds a screen offset of (3,
    // -4). The emitter is expected at the screen centre of cell (2.5, 2.5 + offset) moved by that
    // offset.
    for (const float offset : {0.0f, 0.5f, 1.25f}) {
        SCOPED_TRACE(offset);
        ball->SetDrawOffset({0.0f, offset});
        graphic->GetGraphic().GetPlacement().positions[2] = {3.0f, -4.0f};
        bed.Field().Update(kFrame);
        bed.Field().DrawUpper();
        const FloatPoint centre = bed.Context()->CellToScreen({2.5f, 2.5f + offset});
        EXPECT_EQ(emitter.GetPlacement().GetAnchoredPosition(),
                  (FloatPoint{centre.x + 3.0f, centre.y - 4.0f}));
    }
}

// The emitter's first update emits where it stands: a new one placed only
// when drawn would spray its first particles at the screen's origin.
TEST_F(CellDrawerEffectTest, ANewEmitterStandsAtItsGraphicBeforeItsFirstUpdate) {
    const auto effects = MakeRef<CellDrawerEffect>(bed.Context());
    bed.Field().Add(effects, CellDrawerEffect::kFieldLayer);
    const RefCounterPtr<TimelineSpriteCapableGraphic> graphic = GraphicAt({2, 3});
    // An update before Play means the emitter is created mid-run; its position is checked with no
    // update after Play.
    bed.Field().Update(kFrame);
    graphic->GetGraphic().GetPlacement().positions[2] = {3.0f, -4.0f};
    effects->Play("Sparks", graphic);
    const FloatPoint centre = bed.Context()->CellToScreen({2.5f, 3.5f});
    EXPECT_EQ(effects->FindPool("Sparks")->front()->GetEmitter().GetPlacement().GetAnchoredPosition(),
              (FloatPoint{centre.x + 3.0f, centre.y - 4.0f}));
}

TEST_F(CellDrawerEffectTest, ANameWithoutAnEmitterPlaysNothing) {
    const auto effects = MakeRef<CellDrawerEffect>(bed.Context());
    effects->Play("Nowhere", GraphicAt({1, 1}));
    EXPECT_EQ(PoolSize(*effects, "Nowhere"), 0u);
    EXPECT_EQ(effects->GetActiveCount(), 0u);
    // Update still returns true, so the drawer stays on the field with nothing playing.
    EXPECT_TRUE(effects->Update(kFrame));
}

TEST_F(CellDrawerEffectTest, ParticleEntriesStartTheirEffectsThroughTheFieldsOneEffectDrawer) {
    const RefCounterPtr<TimelineSpriteCapableGraphic> graphic = GraphicAt({1, 1});
    const auto timelineEffect = MakeRef<CellTimelineEffect>(bed.Context(), graphic);
    // Type 7 is not kParticle, so the "Long" entry starts nothing.
    timelineEffect->PlayEffects({{kol::EffectRecord::kParticle, "Sparks"}, {7, "Long"}});
    const FieldDrawer::Layer& layer = bed.Field().GetLayer(CellDrawerEffect::kFieldLayer);
    ASSERT_EQ(layer.size(), 1u);
    // The cast relies on this layer holding only the one effect drawer.
    const auto& effects = static_cast<const CellDrawerEffect&>(*layer.front());
    EXPECT_EQ(effects.GetActiveCount(), 1u);
    EXPECT_EQ(effects.FindPool("Long"), nullptr) << "an entry of another kind is ignored";

    Advance(0.2f);
    // After 0.2 s, past the tenth-of-a-second window, the same drawer is reused but adds a second
    // "Sparks" emitter.
    timelineEffect->PlayEffects({{kol::EffectRecord::kParticle, "Sparks"}});
    EXPECT_EQ(layer.size(), 1u);
    EXPECT_EQ(effects.GetActiveCount(), 2u);
    EXPECT_EQ(PoolSize(effects, "Sparks"), 2u);
}

TEST_F(CellDrawerEffectTest, DestroyAnimationsReachingTheirKeyFrameTogetherShareAnEmitterAndApartDoNot) {
    const struct {
        float gap;
        size_t emitters;
    } cases[] = {{0.0f, 1}, {0.2f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        // Each destroy animation fires "Sparks" on its first update. With no gap, both fire in the
        // same update and share one emitter; the 4 frames of a 0.2 s gap separate them.
        bed.Field().Add(MakeRef<CellDrawerDestroyBall>(bed.AddBall({1, 4}), bed.Context(), 3), 7);
        Advance(c.gap);
        bed.Field().Add(MakeRef<CellDrawerDestroyBall>(bed.AddBall({2, 4}), bed.Context(), 3), 7);
        bed.Field().Update(kFrame);
        RefCounterPtr<CellDrawerEffect> effects;
        // The effect drawer belongs to no cell, so kNoCellPosition finds it.
        ASSERT_TRUE(FindCellDrawerAt(bed.Field(), kNoCellPosition, effects));
        EXPECT_EQ(PoolSize(*effects, "Sparks"), c.emitters);
        EXPECT_EQ(effects->GetActiveCount(), 2u);
        bed.Field().Remove(*effects);
    }
}

// The sound events that start and stop, in order.
class SoundRecorder : public kol::CadiSoundEventSink {
public:
    void OnCadiSoundStarted(kol::CadiSound* sound) override { events.push_back(sound->GetEventName()); }
    // Stops are recorded with a leading "~", the same form that stops a sound in an effect entry.
    void OnCadiSoundStopped(kol::CadiSound* sound) override { events.push_back("~" + sound->GetEventName()); }

    std::vector<std::string> events;
};

TEST_F(CellDrawerEffectTest, ATildeStopsTheSoundEventAndAnEmptyNamePlaysNothing) {
    kol::CadiSoundEngine& sounds = bed.Parts().screen->GetContext().GetSoundEngine();
    // The new sfx file is only read after the loader cache is cleared and the library is rebuilt
    // on its existing factory.
    bed.Board().GetBed().GetEnvironment().GetData().WriteGameData(
        "xml/sfx.xml", "<sfx><Ding><Volume>1</Volume></Ding><Hum><Volume>1</Volume></Hum></sfx>");
    kol::ResourceLoader::GetInstance()->ClearCache();
    sounds.GetLibrary() =
        kol::CadiSoundLibrary(kol::RefCounterPtr<kol::AudioFactory>(&sounds.GetLibrary().GetFactory()));
    SoundRecorder recorder;
    const kol::EventSubscription subscription(sounds, &recorder);

    const auto timelineEffect = MakeRef<CellTimelineEffect>(bed.Context(), GraphicAt({1, 1}));
    // The empty name is skipped, so only "Ding" starts.
    timelineEffect->PlayEffects({{kol::EffectRecord::kSound, "Ding"}, {kol::EffectRecord::kSound, ""}});
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Ding"}));
    timelineEffect->PlayEffects({{kol::EffectRecord::kSound, "Hum"}, {kol::EffectRecord::kSound, "~Ding"}});
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Ding", "Hum", "~Ding"}));
    // Sound entries never create the shared particle drawer.
    EXPECT_TRUE(bed.Field().GetLayer(CellDrawerEffect::kFieldLayer).empty());
}

}  // namespace
}  // namespace Ombrion
