#include "engine/core/base/Random.h"

namespace kol {

namespace {
RandomGenerator engineGenerator;
RandomGenerator* currentGenerator = &engineGenerator;
}  // namespace

int RandomGenerator::Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

RandomGenerator& GetRandomGenerator() {
    return *currentGenerator;
}

void SetRandomGenerator(RandomGenerator* generator) {
    currentGenerator = generator != nullptr ? generator : &engineGenerator;
}

void SeedRandom(uint32_t seed) {
    GetRandomGenerator().Seed(seed);
}

int Random() {
    return GetRandomGenerator().Next();
}

}  // namespace kol
