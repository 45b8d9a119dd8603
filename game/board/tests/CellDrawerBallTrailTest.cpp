/*
 * Tests the trail drawer behind a moving ball, using a particle effect file written into the game
 * data by WriteTrailEffect. The screen settings name that file and its emitter, so the trail finds
 * one. A ball drawn away from its cell makes the trail emit. Once the ball is at rest, the trail
 * stops emitting and keeps updating until its particles have died.
 */
#include "game/board/cells/CellDrawerBallTrail.h"

#include <gtest/gtest.h>

#include <string>

#include "game/board/tests/BallTestBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// "fx/trail.ptc": one emitter "Trail" that emits for a second, its particles
// living half a second.
void WriteTrailEffect(const kol::testing::DataFolder& data) {
    // The sample type's 40 and 0.5 and the emitter's 1.0 are the values the comment above
    // describes.
    host::particles::PtcFolder root;
    root.entries = {kol::testing::EmitterEntry(
        "Trail",
        kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.5f, {255, 255, 255, 255}), 1.0f))};
    data.WriteGameData("fx/trail.ptc", host::particles::WritePtcFile(root));
}

TEST(CellDrawerBallTrailTest, ATrailEmitsBehindTheMovingBallAndEndsOnceItsParticlesAreGone) {
    // No screen settings, particle settings that name the file and emitter, and the writer of that
    // file.
    const testing::BallTestBed bed(
        "",
        "<TParticleEmitter><SymbolMoveTrail><Enabled>false</Enabled><Source>fx/trail.ptc"
        "</Source><EmitterName>Trail</EmitterName></SymbolMoveTrail></TParticleEmitter>",
        WriteTrailEffect);
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 2});
    const auto trail = MakeRef<CellDrawerBallTrail>(ball, bed.Context());
    ASSERT_TRUE(trail->GetEmitter());
    kol::ParticleEmitter& emitter = trail->GetEmitter()->GetEmitter();

    // A non-zero draw offset means the ball is moving, so the trail emits.
    ball->SetDrawOffset({0.0f, -0.5f});
    EXPECT_TRUE(trail->Update(0.1f));
    EXPECT_TRUE(emitter.IsEmitting());
    EXPECT_TRUE(emitter.IsPlaying());
    // At the top-left corner of the cell where the ball is drawn, not its centre.
    EXPECT_EQ(emitter.GetPlacement().positions[0], bed.Context()->CellToScreen({2.0f, 1.5f}));

    // At rest the trail stops emitting but lives on while particles remain; the 100-frame cap
    // stops a trail that never ends.
    ball->SetDrawOffset({});
    int frames = 0;
    while (trail->Update(0.1f) && frames < 100) {
        EXPECT_FALSE(emitter.IsEmitting());
        ++frames;
    }
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 100);
    EXPECT_FALSE(emitter.IsPlaying());
}

}  // namespace
}  // namespace Ombrion
