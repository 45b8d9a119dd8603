#pragma once

#include <GL/glew.h>

#include "engine/render/GLExtensionSet.h"

namespace kol::impl {

// How a renderer stores one kind of texture.
struct GLTextureTarget {
    GLenum target = GL_TEXTURE_2D;  // or GL_TEXTURE_RECTANGLE_ARB
    bool nonPowerOfTwoAllowed = false;
    bool compressedFormats = false;

    friend bool operator==(const GLTextureTarget&, const GLTextureTarget&) = default;
};

// Whether the driver really compresses a GL_TEXTURE_2D texture it is asked to
// compress, with sides that are powers of two and with sides that are not.
struct GLCompressionTestResults {
    bool powerOfTwo = false;
    bool nonPowerOfTwo = false;
};

// True when the driver offers "GL_ARB_texture_compression" or "GL_EXT_texture_compression".
bool HasGLTextureCompression(const GLExtensionSet& extensions);

// The record for textures that ask for compression (compressed) or for all
// others. Compressed textures are plain 2D textures in compressed formats where
// the driver compresses at all; everything else takes the first of
// non-power-of-two 2D textures, rectangle textures and power-of-two 2D textures
// that the driver offers.
GLTextureTarget ChooseGLTextureTarget(bool compressed, const GLExtensionSet& extensions,
                                      const GLCompressionTestResults& tests);

// "GL_TEXTURE_2D" or "GL_TEXTURE_RECTANGLE_ARB".
const char* GetGLTextureTargetName(GLenum target);

}  // namespace kol::impl
