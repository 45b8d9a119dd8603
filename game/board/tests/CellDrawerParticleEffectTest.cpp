/*
 * Tests the idle particle effect drawn over a special ball. An effect drawer made for a ball gets
 * an emitter only if its symbol has an entry in the screen's emitters; otherwise its first update
 * reports it finished. Once running, it keeps the emitter at the ball's drawn centre, which is the
 * cell plus the draw offset, read anew at each update. When the ball is detached or removed, it
 * stops emitting and stays in its layer until its last particles have played out. Stop ends it at
 * the next update. Frames last 0.05 s.
 */
#include "game/board/cells/CellDrawerParticleEffect.h"

#include <gtest/gtest.h>

#include <string>

#include "game/board/tests/BallTestBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::MakeRef;

// 0.05 s a frame, so ten frames are half a second.
constexpr float kFrame = 0.05f;
// 200 frames of 0.05 s is 10 s, the longest an effect may take to end.
constexpr int kFrameLimit = 200;

// One entry named after a symbol object, with Enabled false, taking the Glow emitter from
// fx/board.ptc and looping forever.
std::string Emitter(const std::string& object) {
    return "<" + object +
           "><Enabled>false</Enabled><Source>fx/board.ptc</Source><EmitterName>Glow</EmitterName>"
           "<LoopMode>forever</LoopMode></" +
           object + ">";
}

// The idle effects of the special symbols, looping for as long as they emit.
const std::string kEmitters = "<TParticleEmitter>" + Emitter("MinigameSymbol") + Emitter("M4JokerSymbol") +
                              Emitter("M5JokerSymbol") + Emitter("StoneSymbol") + "</TParticleEmitter>";

// Writes the effect file that all four entries name, with its single Glow emitter.
void WriteEffects(const kol::testing::DataFolder& data) {
    testing::WriteSparkEffects(data, "fx/board.ptc", {"Glow"});
}

// The point the emitter is placed at, in screen coordinates, for comparison with CellToScreen.
FloatPoint EmitterPosition(const kol::TParticleEmitter& emitter) {
    return emitter.GetEmitter().GetPlacement().GetAnchoredPosition();
}

class CellDrawerParticleEffectTest : public ::testing::Test {
protected:
    // Frames until the effect layer is empty; fails the test after kFrameLimit.
    int FramesUntilEffectEnds() const {
        int frames = 0;
        // The tests put the effect drawer in layer 7, alone.
        while (!bed.Field().GetLayer(7).empty()) {
            bed.Field().Update(kFrame);
            // The count is returned even on failure, so the caller's own check still runs.
            if (++frames >= kFrameLimit) {
                ADD_FAILURE() << "the effect never ends";
                break;
            }
        }
        return frames;
    }

    // No screen properties; the four emitter entries, and the effect file they use.
    testing::BallTestBed bed{"", kEmitters, WriteEffects};
};

TEST_F(CellDrawerParticleEffectTest, TheEffectFollowsTheBallsDrawnCentreAndFadesOnceTheBallLetsGoOfItsCell) {
    const struct {
        const char* name;
        SymbolCode symbol;
        bool detach;
    } cases[] = {
        {"a joker destroyed", Symbol::JokerM4, true},
        {"a stone removed", Symbol::Stone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ball = bed.AddBall({2, 1}, c.symbol);
        const auto effect = MakeRef<CellDrawerParticleEffect>(bed.Context(), ball);
        bed.Field().Add(effect, 7);
        ASSERT_NE(effect->GetEmitter(), nullptr);
        for (int frame = 0; frame < 10; ++frame) {
            bed.Field().Update(kFrame);
        }
        // With no offset the emitter sits at the cell's centre: cell (2,1) plus half a cell each
        // way is (2.5, 1.5).
        EXPECT_EQ(EmitterPosition(*effect->GetEmitter()), bed.Context()->CellToScreen({2.5f, 1.5f}));
        ball->SetDrawOffset({0.25f, -0.5f});
        bed.Field().Update(kFrame);
        // The offset (0.25, -0.5) moves the centre from (2.5, 1.5) to (2.75, 1.0) at the next
        // update.
        EXPECT_EQ(EmitterPosition(*effect->GetEmitter()), bed.Context()->CellToScreen({2.75f, 1.0f}));
        for (int frame = 0; frame < 20; ++frame) {
            bed.Field().Update(kFrame);
        }
        ASSERT_EQ(bed.Field().GetLayer(7).size(), 1u) << "it runs while the ball lies";
        EXPECT_TRUE(effect->GetEmitter()->GetEmitter().IsEmitting());

        if (c.detach) {
            ball->SetDetached();
        } else {
            ball->SetRemoved();
        }
        bed.Field().Update(kFrame);
        // One update may already have ended the effect. If it is still in the layer, it must have
        // stopped emitting.
        if (!bed.Field().GetLayer(7).empty()) {
            EXPECT_FALSE(effect->GetEmitter()->GetEmitter().IsEmitting());
        }
        // More than one frame: the particles already in the air keep it alive for a while.
        EXPECT_GT(FramesUntilEffectEnds(), 1) << "its last particles play out";
    }
}

TEST_F(CellDrawerParticleEffectTest, OrdinarySymbolsGiveNoEffectAndStoppingEndsIt) {
    // An ordinary symbol has no entry, so no emitter is made and the first Update reports the
    // drawer finished.
    const auto plain = MakeRef<CellDrawerParticleEffect>(bed.Context(), bed.AddBall({1, 1}, 100));
    EXPECT_EQ(plain->GetEmitter(), nullptr);
    EXPECT_FALSE(plain->Update(kFrame));

    const auto stopped =
        MakeRef<CellDrawerParticleEffect>(bed.Context(), bed.AddBall({2, 2}, Symbol::JokerM4));
    EXPECT_TRUE(stopped->Update(kFrame));
    // Stop ends a running effect: its next Update returns false.
    stopped->Stop();
    EXPECT_FALSE(stopped->Update(kFrame));
}

TEST(CellDrawerParticleEffectWithoutEmittersTest, EndsAtItsFirstUpdate) {
    // With no emitter entries at all, even a stone gets no emitter.
    const testing::BallTestBed bare("");
    const auto missing =
        MakeRef<CellDrawerParticleEffect>(bare.Context(), bare.AddBall({1, 1}, Symbol::Stone));
    EXPECT_EQ(missing->GetEmitter(), nullptr);
    EXPECT_FALSE(missing->Update(kFrame));
}

}  // namespace
}  // namespace Ombrion
