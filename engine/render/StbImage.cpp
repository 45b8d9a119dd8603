// The one place where stb_image's decoder is compiled, so that it is built
// with the engine's flags (sanitizers and fuzzing instrumentation included).
// Only the PNG and JPEG readers are built: image files are untrusted, and the
// engine reads no other format through stb_image.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
