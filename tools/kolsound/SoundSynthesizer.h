#pragma once

#include <vector>

#include "tools/kolsound/SoundRecipe.h"

namespace kol::impl {

// The recipe's samples at kSoundSampleRate, CountFrames() of them: the sum of
// its tones, not limited to full scale. Nothing depends on the time or the
// machine's state, so a recipe always gives the same samples.
std::vector<float> SynthesizeSound(const SoundRecipe& recipe);

// The largest magnitude and the root mean square of samples (0 for none).
struct SignalLevels {
    double peak = 0.0;
    double rms = 0.0;
};
SignalLevels MeasureLevels(const std::vector<float>& samples);

}  // namespace kol::impl
