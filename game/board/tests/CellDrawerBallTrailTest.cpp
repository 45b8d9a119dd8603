#include "game/board/CellDrawerBallTrail.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "game/board/tests/BallTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// "fx/trail.pyro", made by the particle effect generator: one emitter "Trail"
// that emits for a second, its particles living half a second.
void WriteTrailEffect(const kol::testing::DataFolder& data) {
    const kol::testing::TemporaryFolder folder;
    const std::string recipe = folder.File("trail.xml");
    const std::string effect = folder.File("trail.pyro");
    std::ofstream(recipe)
        << "<ParticleEffects><Emitter name=\"Trail\"><Layer length=\"1\"><Rate value=\"40\"/>"
           "<Life value=\"0.5\"/><Speed value=\"30\"/><Size value=\"4\"/><Alpha value=\"1\"/>"
           "</Layer></Emitter></ParticleEffects>";
    ASSERT_EQ(kol::testing::RunProgram({PARTICLEGEN_PROGRAM, recipe, effect}), 0);
    std::ifstream file(effect, std::ios::binary);
    data.WriteGameData("fx/trail.pyro",
                       std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

TEST(CellDrawerBallTrailTest, ATrailEmitsBehindTheMovingBallAndEndsOnceItsParticlesAreGone) {
    const testing::BallTestBed bed(
        "",
        "<TParticleEmitter><SymbolMoveTrail><Enabled>false</Enabled><Source>fx/trail.pyro"
        "</Source><EmitterName>Trail</EmitterName></SymbolMoveTrail></TParticleEmitter>",
        WriteTrailEffect);
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 2});
    const auto trail = MakeRef<CellDrawerBallTrail>(ball, bed.Context());
    ASSERT_TRUE(trail->GetEmitter());
    kol::ParticleEmitter& emitter = trail->GetEmitter()->GetEmitter();

    ball->SetDrawOffset({0.0f, -0.5f});
    EXPECT_TRUE(trail->Update(0.1f));
    EXPECT_TRUE(emitter.IsEmitting());
    EXPECT_TRUE(emitter.IsPlaying());
    // At the top-left corner of the cell where the ball is drawn, not its centre.
    EXPECT_EQ(emitter.GetPlacement().positions[0], bed.Context()->CellToScreen({2.0f, 1.5f}));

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
