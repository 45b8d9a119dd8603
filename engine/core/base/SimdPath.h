#pragma once

namespace kol {

// The instruction sets that pixel code has fast paths for, narrowest first: a
// processor that runs one runs those before it. Portable code runs everywhere.
enum class SimdPath { Portable, Sse2, Avx2 };

// Whether this processor (and its operating system) runs the path.
bool IsSimdPathSupported(SimdPath path);

// The path that pixel code takes: the widest this processor runs, found once at
// the first call, unless a ScopedSimdPath forces another.
SimdPath GetSimdPath();

// Forces a path while it lives, so that tests can compare the paths. The path
// must be supported. Not for use while other threads draw.
class ScopedSimdPath {
public:
    explicit ScopedSimdPath(SimdPath path);
    ScopedSimdPath(const ScopedSimdPath&) = delete;
    ScopedSimdPath& operator=(const ScopedSimdPath&) = delete;
    ~ScopedSimdPath();

private:
    int previous_;
};

}  // namespace kol
