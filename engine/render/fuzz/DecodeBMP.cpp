/*
 * Fuzz entry point that decodes each input with the BMP decoder, as a file named fuzz.bmp.
 */
#include "engine/render/ImageFormatDecoderBMP.h"
#include "engine/render/fuzz/FuzzImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return kol::fuzz::DecodeImage<kol::impl::ImageFormatDecoderBMP>(data, size, "fuzz.bmp");
}
