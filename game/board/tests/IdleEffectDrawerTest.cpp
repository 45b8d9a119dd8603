/*
 * Tests two idle effects on the board: a random glow that sweeps waves of particle glows
 * diagonally over the real cells, and a crystal twinkle that a timer lights over every crystal
 * ball. Each fixture builds a BallTestBed from settings XML, an emitter description and a callback
 * that writes the particle file into the test data folder; the twinkle fixture also writes a
 * symbol atlas. The tests drive the drawers through the field drawer's Update, StopAll and
 * DrawUpper, or call Update on them directly. They then read back the glow list, the wave count,
 * the emitter's state and the number of quads drawn. Beds built from empty strings check that each
 * drawer copes with having no emitter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/cells/CellDrawerCrystalTwinkle.h"
#include "game/board/cells/CellDrawerRandomGlow.h"
#include "game/board/field/CellDrawerTimer.h"
#include "game/board/tests/BallTestBed.h"
#include "game/board/tests/BoardDrawerTestSupport.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::MakeRef;
using kol::RefCounterPtr;

// Most tests step by this amount. With RowGlowTime 0.25, two frames give 0.2 s and no step, and
// the third gives 0.3 s and one step.
constexpr float kFrame = 0.1f;

// The object name becomes both the opening and the closing tag, so Emitter("TileGlow") yields
// <TileGlow>…</TileGlow>. Its Source and EmitterName point at the "Glow" entry that the write
// callbacks put in fx/board.ptc.
std::string Emitter(const std::string& object) {
    return "<" + object +
           "><Enabled>false</Enabled><Source>fx/board.ptc</Source><EmitterName>Glow</EmitterName>"
           "</" +
           object + ">";
}

// A glow of 5 s outlives a whole wave across the test board.
void WriteGlow(const kol::testing::DataFolder& data) {
    host::particles::PtcFolder root;
    root.entries = {kol::testing::EmitterEntry(
        "Glow",
        kol::testing::SampleEmitter(kol::testing::SampleType(20.0f, 0.2f, {255, 255, 255, 255}), 5.0f))};
    // The path must be the one that Emitter's Source names, or the emitter description has nothing
    // to load.
    data.WriteGameData("fx/board.ptc", host::particles::WritePtcFile(root));
}

// Steps of 0.25 s: at frames of 0.1 s a wave moves on at every third frame.
// The second wave comes 30 s after the first.
const std::string kGlowSettings =
    "<FieldGlow><DelayMin>30</DelayMin><DelayMax>30</DelayMax><RowGlowTime>0.25</RowGlowTime></FieldGlow>";

// A new bed is built for each test, so every glow drawer starts with no waves and the first wave
// at its first update.
class RandomGlowTest : public ::testing::Test {
protected:
    // The cells that the glows from the index on stand on, as text.
    std::vector<std::string> GlowCells(const CellDrawerRandomGlow& glow, size_t first) const {
        // Each emitter's anchored screen position is turned back into a cell with ScreenToCell, so
        // the test compares cells rather than pixels. Starting at first lets a caller see only the
        // glows added since it took a size.
        std::vector<std::string> cells;
        for (size_t index = first; index < glow.GetGlows().size(); ++index) {
            const kol::ParticleEmitter& emitter = glow.GetGlows()[index]->GetEmitter();
            cells.push_back(
                bed.Context()->ScreenToCell(emitter.GetPlacement().GetAnchoredPosition()).ToString());
        }
        return cells;
    }

    // DelayMin equal to DelayMax makes the drawn delay fixed, so wave starts can be predicted
    // exactly.
    testing::BallTestBed bed{kGlowSettings,
                             "<TParticleEmitter>" + Emitter("TileGlow") + "</TParticleEmitter>", WriteGlow};
};

TEST_F(RandomGlowTest, AWaveLightsOneDiagonalOfRealCellsEveryRowGlowTimeFromTheTopLeftCorner) {
    const auto glow = MakeRef<CellDrawerRandomGlow>(bed.Context());
    bed.Field().Add(glow, CellDrawerRandomGlow::kFieldLayer);
    const Field& field = bed.Context()->GetField();
    // The loop walks the diagonal sums x + y from 1 up to width + height - 1. A sum outside 2..10
    // expects no glows, yet still takes three frames, so the wave steps over it too.
    const int diagonals = field.GetWidth() + field.GetHeight();

    // The first wave starts at the first update and steps at every third
    // frame. The real cells are (1..5, 1..5): the diagonals 2 to 10 have some.
    for (int diagonal = 1; diagonal < diagonals; ++diagonal) {
        SCOPED_TRACE(diagonal);
        const size_t before = glow->GetGlows().size();
        bed.Field().Update(kFrame);
        bed.Field().Update(kFrame);
        EXPECT_EQ(glow->GetGlows().size(), before) << "no step before the row time has passed";
        bed.Field().Update(kFrame);
        std::vector<std::string> expected;
        for (int x = 1; x <= 5; ++x) {
            // For diagonal 4 this yields (1,3), (2,2), (3,1), in rising x. GlowCells must return
            // them in that order, because the vectors are compared element by element.
            const int y = diagonal - x;
            if (y >= 1 && y <= 5) {
                expected.push_back(CellPosition{x, y}.ToString());
            }
        }
        EXPECT_EQ(GlowCells(*glow, before), expected);
        EXPECT_EQ(glow->GetWaveCount(), 1u);
    }
    bed.Field().Update(kFrame);
    bed.Field().Update(kFrame);
    EXPECT_EQ(glow->GetWaveCount(), 1u);
    bed.Field().Update(kFrame);
    // The three extra frames make one more step past the last diagonal. Only that step drops the
    // wave count to zero.
    EXPECT_EQ(glow->GetWaveCount(), 0u) << "the wave ends at the step after the last diagonal";
    // 25 is the 5 × 5 real cells. Each diagonal adds its cells once and no cell is lit twice.
    EXPECT_EQ(glow->GetGlows().size(), 25u) << "each real cell glowed once";
}

TEST_F(RandomGlowTest, TheNextWaveComesAfterTheDrawnDelay) {
    const auto glow = MakeRef<CellDrawerRandomGlow>(bed.Context());
    std::vector<int> starts;
    for (int frame = 1; frame <= 600; ++frame) {
        const size_t before = glow->GetWaveCount();
        // The drawer is updated on its own, without a field. It returns true between waves, since
        // it keeps waiting for the next one.
        ASSERT_TRUE(glow->Update(0.125f));
        if (glow->GetWaveCount() > before) {
            starts.push_back(frame);
        }
    }
    // The starts are 240 frames apart. At 0.125 s a frame that is the fixed 30 s delay, counted
    // from the start of the previous wave, because a wave here ends long before 30 s.
    EXPECT_EQ(starts, (std::vector<int>{1, 241, 481}));
}

TEST_F(RandomGlowTest, AfterStopTheWavesStandStillAndTheirGlowsPlayOut) {
    const auto glow = MakeRef<CellDrawerRandomGlow>(bed.Context());
    bed.Field().Add(glow, CellDrawerRandomGlow::kFieldLayer);
    for (int frame = 0; frame < 12; ++frame) {
        bed.Field().Update(kFrame);
    }
    const size_t lit = glow->GetGlows().size();
    ASSERT_GT(lit, 0u);
    // After 12 frames (1.2 s) part of the first wave is lit. StopAll freezes the wave, but the
    // glows already running are left to finish.
    bed.Field().StopAll();
    for (int frame = 0; frame < 30; ++frame) {
        bed.Field().Update(kFrame);
        ASSERT_LE(glow->GetGlows().size(), lit) << "no glow starts after the stop";
    }
    // The wave is still counted: the stop halts it and does not end it.
    EXPECT_EQ(glow->GetWaveCount(), 1u);
    // A glow lives 5 s, which is 50 frames, so 100 frames leave enough room for every glow to
    // finish.
    for (int frame = 0; frame < 100 && !glow->GetGlows().empty(); ++frame) {
        bed.Field().Update(kFrame);
    }
    EXPECT_TRUE(glow->GetGlows().empty());
    // The drawer itself stays in its layer once the glows have gone.
    EXPECT_EQ(bed.Field().GetLayer(CellDrawerRandomGlow::kFieldLayer).size(), 1u);
}

TEST(RandomGlowWithoutEmitterTest, EndsAtItsFirstUpdate) {
    const testing::BallTestBed bed("");
    const auto glow = MakeRef<CellDrawerRandomGlow>(bed.Context());
    // Without settings or an emitter description, Update returns false at once, so a field holding
    // this drawer would drop it.
    EXPECT_FALSE(glow->Update(kFrame));
}

// "Twinkle" plays 0.5 s; "BonusTwinkle" fires every 2 s. The symbol atlas
// adds the crystals 300 and 301 to the test balls.
class CrystalTwinkleTest : public ::testing::Test {
protected:
    // The same "Glow" entry is used, but it lasts only 0.5 s, so a twinkle ends within five frames
    // of 0.1 s.
    static void WriteTwinkle(const kol::testing::DataFolder& data) {
        host::particles::PtcFolder root;
        root.entries = {kol::testing::EmitterEntry(
            "Glow",
            kol::testing::SampleEmitter(kol::testing::SampleType(20.0f, 0.2f, {255, 255, 255, 255}), 0.5f))};
        data.WriteGameData("fx/board.ptc", host::particles::WritePtcFile(root));
        std::vector<kol::testing::AtlasEntry> entries;
        int left = 0;
        for (const char* name : {"symbol_1", "bonus_1", "bonus_2"}) {
            // The entries sit side by side, 4 pixels wide and 8 high: symbol_1 at 0..4, bonus_1 at
            // 4..8 and bonus_2 at 8..12. That leaves left at 12, the width of the picture below.
            const kol::IntRect rect{left, 0, left + 4, 8};
            entries.push_back({name, rect, rect});
            left += 4;
        }
        kol::testing::WriteAtlasDescription(data, testing::BoardTestBed::kSymbolAtlas, entries);
        kol::testing::WriteDataPicture(data, testing::BoardTestBed::kSymbolAtlas,
                                       kol::testing::MakeFilledPicture(left, 8, {40, 80, 120, 255}));
    }

    // The quads the field's upper layers draw.
    size_t DrawnQuads() const {
        // Only DrawUpper is recorded, so the count covers what the upper layers draw, where the
        // twinkle is.
        return testing::RecordDrawnQuads(bed.Board().GetBed(), [this] { bed.Field().DrawUpper(); }).size();
    }

    // A fixed 2 s delay makes the first firing fall on a known frame.
    testing::BallTestBed bed{"<BonusTwinkle><DelayMin>2</DelayMin><DelayMax>2</DelayMax></BonusTwinkle>",
                             "<TParticleEmitter>" + Emitter("Twinkle") + "</TParticleEmitter>", WriteTwinkle};
};

TEST_F(CrystalTwinkleTest, WhenTheTimerFiresEveryCrystalTwinklesAtItsDrawnCentre) {
    // Balls 300 and 301 are crystals, and 100 is a plain ball that must get no twinkle.
    const RefCounterPtr<CellDrawerBall> resting = bed.AddBall({2, 2}, 300);
    bed.AddBall({3, 3}, 100);
    const RefCounterPtr<CellDrawerBall> falling = bed.AddBall({4, 1}, 301);
    const auto twinkle = MakeRef<CellDrawerCrystalTwinkle>(bed.Context());
    bed.Field().Add(twinkle, CellDrawerCrystalTwinkle::kFieldLayer);
    ASSERT_NE(twinkle->GetEmitter(), nullptr);
    EXPECT_FALSE(twinkle->GetEmitter()->IsEnabled()) << "hidden until the timer fires";

    // The timer fires at 2 s.
    for (int frame = 0; frame < 19; ++frame) {
        // 19 frames are 1.9 s, just short of the timer. Two more frames (2.1 s) are needed before
        // the emitter shows as enabled.
        bed.Field().Update(kFrame);
    }
    EXPECT_FALSE(twinkle->GetEmitter()->IsEnabled());
    EXPECT_EQ(DrawnQuads(), 0u);
    bed.Field().Update(kFrame);
    bed.Field().Update(kFrame);
    ASSERT_TRUE(twinkle->GetEmitter()->IsEnabled());

    // The falling crystal is lifted by half a cell. Its drawn centre becomes (4.5, 1.5 - 0.5) =
    // (4.5, 1.0), the point checked below.
    falling->SetDrawOffset({0.0f, -0.5f});
    bed.Field().Update(kFrame);
    const size_t twoCrystals = DrawnQuads();
    // Removing one crystal lowers the quad count, which shows the emitter is drawn once for each
    // crystal on the field.
    bed.Field().Remove(*resting);
    const size_t oneCrystal = DrawnQuads();
    EXPECT_GT(oneCrystal, 0u);
    EXPECT_GT(twoCrystals, oneCrystal) << "drawn on each crystal";
    EXPECT_EQ(twinkle->GetEmitter()->GetEmitter().GetPlacement().GetAnchoredPosition(),
              bed.Context()->CellToScreen({4.5f, 1.0f}))
        << "the falling crystal, drawn last, at its moving centre";

    // Ten frames are 1 s, longer than the 0.5 s play time.
    for (int frame = 0; frame < 10; ++frame) {
        bed.Field().Update(kFrame);
    }
    EXPECT_FALSE(twinkle->GetEmitter()->IsEnabled()) << "hidden once it has played";
    EXPECT_EQ(DrawnQuads(), 0u);
}

TEST_F(CrystalTwinkleTest, ABoardWithoutCrystalsDrawsNothingWhenTheTimerFires) {
    bed.AddBall({3, 3}, 100);
    const auto twinkle = MakeRef<CellDrawerCrystalTwinkle>(bed.Context());
    bed.Field().Add(twinkle, CellDrawerCrystalTwinkle::kFieldLayer);
    // The timer is fired by hand with its event name, so the test does not have to wait 2 s.
    twinkle->OnTimelineEvent(CellDrawerCrystalTwinkle::kTimerName);
    for (int frame = 0; frame < 3; ++frame) {
        bed.Field().Update(kFrame);
        // The emitter plays even with no crystal; it simply has nowhere to be drawn.
        EXPECT_TRUE(twinkle->GetEmitter()->GetEmitter().IsPlaying());
        EXPECT_EQ(DrawnQuads(), 0u);
    }
}

TEST_F(CrystalTwinkleTest, AfterStopAllTheTwinkleIsGoneAtOnceAndTheDrawerLivesOn) {
    bed.AddBall({2, 2}, 300);
    const auto twinkle = MakeRef<CellDrawerCrystalTwinkle>(bed.Context());
    bed.Field().Add(twinkle, CellDrawerCrystalTwinkle::kFieldLayer);
    twinkle->OnTimelineEvent(CellDrawerCrystalTwinkle::kTimerName);
    bed.Field().Update(kFrame);
    ASSERT_GT(DrawnQuads(), 0u);
    bed.Field().StopAll();
    // StopAll drops the emitter at once rather than letting it play out, so a later firing has
    // nothing to draw.
    EXPECT_EQ(twinkle->GetEmitter(), nullptr);
    EXPECT_EQ(DrawnQuads(), 0u);
    twinkle->OnTimelineEvent(CellDrawerCrystalTwinkle::kTimerName);
    bed.Field().Update(kFrame);
    EXPECT_EQ(DrawnQuads(), 0u);
    // The drawer is not removed by the stop and stays as the layer's single entry.
    EXPECT_EQ(bed.Field().GetLayer(CellDrawerCrystalTwinkle::kFieldLayer).size(), 1u);
}

TEST(CrystalTwinkleWithoutEmitterTest, DrawsNothingAndRunsOn) {
    const testing::BallTestBed bed("");
    const auto twinkle = MakeRef<CellDrawerCrystalTwinkle>(bed.Context());
    EXPECT_EQ(twinkle->GetEmitter(), nullptr);
    twinkle->OnTimelineEvent(CellDrawerCrystalTwinkle::kTimerName);
    EXPECT_TRUE(twinkle->Update(kFrame));
    // With no emitter, firing, updating and drawing all run without effect, and Update still
    // returns true.
    twinkle->Draw();
}

}  // namespace
}  // namespace Ombrion
