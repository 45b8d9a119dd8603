#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/particles/PtcFile.h"

namespace kol::testing {

// A PNG image of one colour (red, green, blue, alpha), uncompressed inside;
// with 3 channels the alpha is left out.
std::string SolidPng(int width, int height, const host::particles::PtcColor& color, int channels = 4);

// A particle type that emits rate particles a second at speed 0, each living
// life seconds, of the given size and colour, with frameCount frames of
// frameSide x frameSide pixels (PNG frames in the frame's colour).
host::particles::PtcParticleType SampleType(float rate, float life, const host::particles::PtcColor& color,
                                            int frameCount = 1, int frameSide = 8);

host::particles::PtcEntry EmitterEntry(const std::string& name, const host::particles::PtcEmitter& emitter);
host::particles::PtcEntry FolderEntry(const std::string& name,
                                      std::vector<host::particles::PtcEntry> entries);

// An emitter of one type running for duration seconds.
host::particles::PtcEmitter SampleEmitter(const host::particles::PtcParticleType& type,
                                          float duration = 1.0f);

}  // namespace kol::testing
