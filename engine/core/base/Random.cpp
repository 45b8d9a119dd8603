/*
 * Forwards seeding and drawing to the hook's answer, so an installed generator replaces the
 * engine's own for every caller. Next keeps bits 16 to 30 of the state after each multiply-add
 * step.
 */
#include "engine/core/base/Random.h"

namespace kol {

namespace {
constinit RandomGenerator engineGenerator;
constinit Hook<RandomGenerator> generatorHook(engineGenerator);
}  // namespace

int RandomGenerator::Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

Hook<RandomGenerator>& GetRandomGeneratorHook() {
    return generatorHook;
}

RandomGenerator& GetRandomGenerator() {
    return generatorHook.Get();
}

void SeedRandom(uint32_t seed) {
    GetRandomGenerator().Seed(seed);
}

int Random() {
    return GetRandomGenerator().Next();
}

}  // namespace kol
