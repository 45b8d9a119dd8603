// The one place where stb_dxt's encoder is compiled; it expects memcpy declared.
#include <cstring>

#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>
