/*
 * Fuzz entry point that decodes each input with the PGF decoder, as a file named fuzz.pgf.
 */
#include "engine/render/ImageFormatDecoderPGF.h"
#include "engine/render/fuzz/FuzzImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return kol::fuzz::DecodeImage<kol::impl::ImageFormatDecoderPGF>(data, size, "fuzz.pgf");
}
