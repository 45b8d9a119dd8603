// stb_image_write, which the tests use to make PNG and JPEG fixtures.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
