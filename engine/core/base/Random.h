#pragma once

#include <cstdint>

#include "engine/core/base/Hook.h"

namespace kol {

// The engine's random generator: the classic linear congruential generator
// with values 0..32767, the same on every platform.
class RandomGenerator {
public:
    static constexpr int kMax = 32767;
    // The state of a generator nobody has seeded.
    static constexpr uint32_t kStartSeed = 1;

    explicit constexpr RandomGenerator(uint32_t seed = kStartSeed) : state_(seed) {}
    virtual ~RandomGenerator() = default;

    void Seed(uint32_t seed) { state_ = seed; }
    // The next value, 0..kMax.
    virtual int Next();

private:
    uint32_t state_;
};

// The process-wide generator. The null answer is the engine's own generator,
// seeded by main, so the shipped program installs none; tests install theirs.
Hook<RandomGenerator>& GetRandomGeneratorHook();
RandomGenerator& GetRandomGenerator();
void SeedRandom(uint32_t seed);
// The next value of the process-wide generator, 0..32767.
int Random();

}  // namespace kol
