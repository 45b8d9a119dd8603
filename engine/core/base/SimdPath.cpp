/*
 * Picks the SIMD path for pixel code by probing the processor once, lazily, and lets a scoped
 * override held in one shared atomic replace that choice. Nested overrides undo each other in
 * reverse order.
 */
#include "engine/core/base/SimdPath.h"

#include <atomic>

namespace kol {

namespace {

constexpr int kNotForced = -1;

// Read by every drawing thread, set only by tests.
std::atomic<int> forcedPath{kNotForced};

SimdPath FindWidestPath() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) {
        return SimdPath::Avx2;
    }
    if (__builtin_cpu_supports("sse2")) {
        return SimdPath::Sse2;
    }
#endif
    return SimdPath::Portable;
}

SimdPath GetWidestPath() {
    static const SimdPath widest = FindWidestPath();
    return widest;
}

}  // namespace

bool IsSimdPathSupported(SimdPath path) {
    // Relies on the enum's narrowest-first order: on an Sse2-only processor Avx2 (2) exceeds Sse2
    // (1), so it is refused.
    return static_cast<int>(path) <= static_cast<int>(GetWidestPath());
}

SimdPath GetSimdPath() {
    const int forced = forcedPath.load(std::memory_order_relaxed);
    return forced == kNotForced ? GetWidestPath() : static_cast<SimdPath>(forced);
}

// Keeps the earlier forced value, which may be kNotForced, so the destructor restores an outer
// override or the probed path.
ScopedSimdPath::ScopedSimdPath(SimdPath path) : previous_(forcedPath.load(std::memory_order_relaxed)) {
    forcedPath.store(static_cast<int>(path), std::memory_order_relaxed);
}

ScopedSimdPath::~ScopedSimdPath() {
    forcedPath.store(previous_, std::memory_order_relaxed);
}

}  // namespace kol
