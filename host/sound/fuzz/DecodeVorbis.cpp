/*
 * Fuzzes the Vorbis decoder by opening each input and decoding all of it.
 */
#include "host/sound/fuzz/FuzzReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::sound::fuzz::DecodeEverything(host::sound::OpenVorbisDecoder, data, size);
    return 0;
}
