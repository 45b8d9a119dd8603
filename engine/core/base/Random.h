#pragma once

#include <cstdint>

namespace kol {

// The engine's random generator: the classic linear congruential generator
// with values 0..32767, the same on every platform.
class RandomGenerator {
public:
    static constexpr int kMax = 32767;

    explicit RandomGenerator(uint32_t seed = 1) : state_(seed) {}
    virtual ~RandomGenerator() = default;

    void Seed(uint32_t seed) { state_ = seed; }
    // The next value, 0..kMax.
    virtual int Next();

private:
    uint32_t state_;
};

// The process-wide generator (seeded by main).
RandomGenerator& GetRandomGenerator();
// Replaces the process-wide generator, for tests; null restores the engine's own.
void SetRandomGenerator(RandomGenerator* generator);
void SeedRandom(uint32_t seed);
// The next value of the process-wide generator, 0..32767.
int Random();

}  // namespace kol
