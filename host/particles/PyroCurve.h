#pragma once

#include <array>
#include <vector>

namespace host::particles {

// A value over time: keys of (time, value), straight lines between them and
// the end values beyond them. A looping curve repeats over its last key's time.
// A curve without keys is 0 everywhere.
struct PyroCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    std::vector<Key> keys;
    bool looping = false;

    float Evaluate(float time) const;
};

// A curve over a particle's life (time 0 to 1), sampled once so that a
// particle looks its values up instead of searching the keys.
class PyroCurveTable {
public:
    static constexpr int kSamples = 64;

    PyroCurveTable() = default;
    explicit PyroCurveTable(const PyroCurve& curve);

    // The nearest sample below the life fraction, which lies in [0, 1).
    float Sample(float lifeFraction) const { return samples_[static_cast<int>(lifeFraction * kSamples)]; }

private:
    // One more than needed, so that a fraction rounded up to 1 still finds a sample.
    std::array<float, kSamples + 1> samples_{};
};

}  // namespace host::particles
