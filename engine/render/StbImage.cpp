// The one place where stb_image's decoder is compiled, so that it is built
// with the engine's flags (sanitizers and fuzzing instrumentation included).
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
