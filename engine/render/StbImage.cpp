// The one place where stb_image's decoder is compiled, so that it is built
// with the engine's flags (sanitizers and fuzzing instrumentation included).
// Image files are untrusted: only the PNG and JPEG readers are built (the
// engine reads no other format through stb_image), and no buffer of theirs may
// exceed twice the decoded-image limit (16-bit PNG data is twice the size of
// the decoded image), whatever the file asks for; stb_image reports a refused
// allocation as "outofmem".
#include <cstdlib>

#include "engine/render/Image.h"

namespace {

constexpr size_t kMaxStbImageBuffer = 2 * kol::kMaxDecodedImageBytes;

void* AllocateLimited(size_t size) {
    return size > kMaxStbImageBuffer ? nullptr : std::malloc(size);
}

void* ReallocateLimited(void* buffer, size_t size) {
    return size > kMaxStbImageBuffer ? nullptr : std::realloc(buffer, size);
}

}  // namespace

#define STBI_MALLOC(size) AllocateLimited(size)
#define STBI_REALLOC(buffer, size) ReallocateLimited(buffer, size)
#define STBI_FREE(buffer) std::free(buffer)
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
