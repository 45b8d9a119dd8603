/*
 * Chooses how a renderer stores each kind of texture from the driver's extensions and its
 * compression test results, and names the chosen target for display.
 */
#include "engine/render/GLTextureTarget.h"

namespace kol::impl {

bool HasGLTextureCompression(const GLExtensionSet& extensions) {
    return extensions.Has("GL_ARB_texture_compression") || extensions.Has("GL_EXT_texture_compression");
}

GLTextureTarget ChooseGLTextureTarget(bool compressed, const GLExtensionSet& extensions,
                                      const GLCompressionTestResults& tests) {
    if (compressed && HasGLTextureCompression(extensions)) {
        // Compressed textures may have non-power-of-two sides only when the extension exists and
        // the test showed the driver really compresses such textures.
        const bool nonPowerOfTwo = extensions.Has("GL_ARB_texture_non_power_of_two") && tests.nonPowerOfTwo;
        return {GL_TEXTURE_2D, nonPowerOfTwo, true};
    }
    if (extensions.Has("GL_ARB_texture_non_power_of_two")) {
        return {GL_TEXTURE_2D, true, false};
    }
    // Rectangle textures take any side length, so this record also allows non-power-of-two sizes.
    if (extensions.Has("GL_ARB_texture_rectangle") || extensions.Has("GL_EXT_texture_rectangle") ||
        extensions.Has("GL_NV_texture_rectangle")) {
        return {GL_TEXTURE_RECTANGLE_ARB, true, false};
    }
    // Fallback when no extension helps: 2D textures with power-of-two sides only.
    return {GL_TEXTURE_2D, false, false};
}

const char* GetGLTextureTargetName(GLenum target) {
    // Any target other than the rectangle one is named as GL_TEXTURE_2D.
    return target == GL_TEXTURE_RECTANGLE_ARB ? "GL_TEXTURE_RECTANGLE_ARB" : "GL_TEXTURE_2D";
}

}  // namespace kol::impl
