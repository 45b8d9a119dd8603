/*
 * Evaluates keyed curves by straight-line interpolation, and samples a curve over a particle's
 * life into a fixed table.
 */
#include "host/particles/PyroCurve.h"

#include <cmath>

namespace host::particles {

float PyroCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    const float lastTime = keys.back().time;
    if (looping && lastTime > 0.0f && time > lastTime) {
        // For example, a looping curve whose last key is at 2 maps time 5 to 1.
        time = std::fmod(time, lastTime);
    }
    // The negated test also sends NaN times to the first value. With keys (0, 0) and (1, 10), time
    // 0.25 gives weight 0.25 and value 2.5.
    if (!(time > keys.front().time)) {
        return keys.front().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& next = keys[i];
        if (time <= next.time) {
            const Key& previous = keys[i - 1];
            const float span = next.time - previous.time;
            // When two keys share a time, the weight is 1, which gives the later key's value.
            const float weight = span > 0.0f ? (time - previous.time) / span : 1.0f;
            return previous.value + (next.value - previous.value) * weight;
        }
    }
    return keys.back().value;
}

PyroCurveTable::PyroCurveTable(const PyroCurve& curve) {
    // This takes 65 samples, at 0, 1/64 and so on up to 1, including both ends.
    for (int i = 0; i <= kSamples; ++i) {
        samples_[i] = curve.Evaluate(static_cast<float>(i) / kSamples);
    }
}

}  // namespace host::particles
