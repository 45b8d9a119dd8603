/*
 * Fuzz entry point that decodes each input with the STBI decoder, as a file named fuzz.png.
 */
#include "engine/render/ImageFormatDecoderSTBI.h"
#include "engine/render/fuzz/FuzzImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return kol::fuzz::DecodeImage<kol::impl::ImageFormatDecoderSTBI>(data, size, "fuzz.png");
}
