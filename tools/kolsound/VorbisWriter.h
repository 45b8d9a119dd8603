#pragma once

#include <string>
#include <vector>

namespace kol::impl {

// The bytes of a mono Ogg Vorbis file of the samples (in [-1, 1]) at the rate,
// encoded at a modest variable bit rate. The stream's serial number is fixed
// and the file carries no tags, so the same samples always give the same bytes.
// Throws when the encoder refuses the rate.
std::string EncodeVorbis(const std::vector<float>& samples, int sampleRate);

}  // namespace kol::impl
