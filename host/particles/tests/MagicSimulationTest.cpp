#include "host/particles/MagicSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "host/particles/testing/PtcSamples.h"

namespace host::particles {
namespace {

using kol::testing::SampleEmitter;
using kol::testing::SampleType;

PtcEmitter HeadStartEmitter(std::vector<PtcParticleType> types, float headStart) {
    PtcEmitter emitter = SampleEmitter(types.front());
    emitter.types = std::move(types);
    emitter.intervalStart = headStart;
    emitter.loopMode = kPtcLoopForever;
    return emitter;
}

PtcParticleType Type(float rate, float life) {
    PtcParticleType type = SampleType(rate, life, {255, 255, 255, 255});
    type.speed = 30.0f;
    type.spread = 360.0f;
    return type;
}

// A screen that shows an emitter with a head start waits for its
// pre-simulation: the particles advanced over it stay bounded whatever the
// file asks for, and the emitter still ends up at its interval start.
TEST(MagicSimulationTest, APreSimulationsWorkStaysWithinItsBound) {
    const struct {
        const char* name;
        PtcEmitter emitter;
    } cases[] = {
        {"100,000 a second for 60 s", HeadStartEmitter({Type(100000.0f, 1.0f)}, 60.0f)},
        {"eight such types", HeadStartEmitter(std::vector<PtcParticleType>(8, Type(100000.0f, 1.0f)), 60.0f)},
        {"eight types living a minute",
         HeadStartEmitter(std::vector<PtcParticleType>(8, Type(1666.0f, 60.0f)), 60.0f)},
        {"short-lived beside long-lived",
         HeadStartEmitter({Type(100000.0f, 0.001f), Type(1.0f, 60.0f)}, 60.0f)},
        {"a plain head start", HeadStartEmitter({Type(20.0f, 2.0f)}, 1.0f)},
    };
    for (const auto& c : cases) {
        MagicSimulation simulation(std::make_shared<const PtcEmitter>(c.emitter), 7);
        EXPECT_LE(simulation.RunToIntervalStart(1.0f), MagicSimulation::kMaxPreSimulationWork) << c.name;
        EXPECT_TRUE(simulation.InInterval()) << c.name;
        EXPECT_NEAR(simulation.GetTime(), c.emitter.intervalStart, 1e-3) << c.name;
        const auto& particles = simulation.GetParticles();
        EXPECT_TRUE(std::any_of(particles.begin(), particles.end(), [](const auto& p) { return !p.empty(); }))
            << c.name;
    }
}

size_t CountLiving(const MagicSimulation& simulation) {
    size_t living = 0;
    for (const auto& particles : simulation.GetParticles()) {
        living += particles.size();
    }
    return living;
}

// A particle emitted by the last step.
bool HasNewParticle(const MagicSimulation& simulation) {
    for (const auto& particles : simulation.GetParticles()) {
        if (std::any_of(particles.begin(), particles.end(),
                        [](const MagicParticle& p) { return p.age == 0.0f; })) {
            return true;
        }
    }
    return false;
}

// However many particles the types ask for, one emitter keeps at most the
// bound alive: emission waits while it is reached and goes on as particles die.
TEST(MagicSimulationTest, AnEmitterKeepsAtMostItsBoundOfParticlesAlive) {
    const struct {
        const char* name;
        std::vector<PtcParticleType> types;
        size_t steadyLiving;
    } cases[] = {
        {"100,000 a second living a second", {Type(100000.0f, 1.0f)}, MagicSimulation::kMaxLivingParticles},
        {"eight types sharing the bound", std::vector<PtcParticleType>(8, Type(2000.0f, 1.0f)),
         MagicSimulation::kMaxLivingParticles},
        {"a plain effect", {Type(300.0f, 1.0f)}, 300},
    };
    for (const auto& c : cases) {
        PtcEmitter emitter = SampleEmitter(c.types.front());
        emitter.types = c.types;
        emitter.loopMode = kPtcLoopForever;
        MagicSimulation simulation(std::make_shared<const PtcEmitter>(emitter), 7);
        simulation.Restart();
        // Steps of 1/30 s over three seconds; the first particles die after a second.
        bool emittedAfterFirstDeaths = false;
        for (int step = 1; step <= 90; ++step) {
            simulation.Update(1.0 / 30.0);
            ASSERT_LE(CountLiving(simulation), MagicSimulation::kMaxLivingParticles) << c.name << " " << step;
            emittedAfterFirstDeaths = emittedAfterFirstDeaths || (step > 31 && HasNewParticle(simulation));
        }
        EXPECT_NEAR(double(CountLiving(simulation)), double(c.steadyLiving), 20.0) << c.name;
        EXPECT_TRUE(emittedAfterFirstDeaths) << c.name;
    }
}

// Particles that would have died before the interval start need not be
// simulated: the state there is that of a run through the whole head start.
TEST(MagicSimulationTest, AHeadStartLongerThanTheLivesEndsAsARunThroughItWould) {
    const auto effect = std::make_shared<const PtcEmitter>(HeadStartEmitter({Type(300.0f, 1.5f)}, 20.0f));
    MagicSimulation started(effect, 7);
    started.RunToIntervalStart(1.0f);
    MagicSimulation whole(effect, 7);
    whole.Restart();
    while (whole.GetTime() < effect->intervalStart) {
        whole.Update(std::min(1.0 / 30.0, effect->intervalStart - whole.GetTime()));
    }

    const std::vector<MagicParticle>& fast = started.GetParticles()[0];
    const std::vector<MagicParticle>& full = whole.GetParticles()[0];
    EXPECT_NEAR(double(fast.size()), double(full.size()), 12.0);
    const auto byAge = [](const MagicParticle& a, const MagicParticle& b) { return a.age < b.age; };
    for (const auto* particles : {&fast, &full}) {
        ASSERT_FALSE(particles->empty());
        EXPECT_LT(std::min_element(particles->begin(), particles->end(), byAge)->age, 0.05f);
        EXPECT_GT(std::max_element(particles->begin(), particles->end(), byAge)->age, 1.4f);
    }
}

}  // namespace
}  // namespace host::particles
