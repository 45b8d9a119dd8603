/*
 * Maps engine pixel types to the OpenGL formats an upload uses. ChooseGLFormat picks one of three
 * internal-format choices from the texture flags and the target record, and GetGLInternalFormat
 * looks that choice up in a per-type table. The transfer format and type describe the pixels
 * handed to the device. IsGLNativePixelType decides whether pixels are handed over as they are or
 * decompressed first.
 */
#include "engine/render/GLTextureFormats.h"

#include "engine/render/TexturePieces.h"

namespace kol::impl {
namespace {

// The three internal formats for one pixel type; a type with no smaller form repeats the same
// format in every slot.
struct InternalFormats {
    GLenum fullQuality;
    GLenum compressed;
    GLenum reduced;
};

InternalFormats GetInternalFormats(PixelType type) {
    switch (type) {
        case RGBX8888:
            return {GL_RGB8, GL_COMPRESSED_RGB, GL_RGB4};
        case RGBA4444:
            // For these repeated entries kTextureCompress has no effect on the stored format.
            return {GL_RGBA4, GL_RGBA4, GL_RGBA4};
        case RGB888:
            return {GL_RGB8, GL_COMPRESSED_RGB, GL_RGB5};
        case RGB565:
            return {GL_RGB5, GL_RGB5, GL_RGB5};
        case LA88:
            return {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE4_ALPHA4, GL_LUMINANCE4_ALPHA4};
        case L8:
            return {GL_LUMINANCE8, GL_LUMINANCE8, GL_LUMINANCE8};
        case DXT1:
            return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGB_S3TC_DXT1_EXT,
                    GL_COMPRESSED_RGB_S3TC_DXT1_EXT};
        case DXT3:
            return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,
                    GL_COMPRESSED_RGBA_S3TC_DXT3_EXT};
        case DXT5:
            return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
                    GL_COMPRESSED_RGBA_S3TC_DXT5_EXT};
        // Covers RGBA8888 and every type not listed above.
        default:
            return {GL_RGBA8, GL_COMPRESSED_RGBA, GL_RGBA4};
    }
}

}  // namespace

GLFormatChoice ChooseGLFormat(int textureFlags, const GLTextureTarget& record) {
    if ((textureFlags & kTextureCompress) == 0) {
        return GLFormatChoice::FullQuality;
    }
    // For example, kTextureCompress on a record without compressed formats gives Reduced, so
    // RGB888 is stored as GL_RGB5.
    return record.compressedFormats ? GLFormatChoice::Compressed : GLFormatChoice::Reduced;
}

GLenum GetGLInternalFormat(PixelType type, GLFormatChoice choice) {
    const InternalFormats formats = GetInternalFormats(type);
    switch (choice) {
        case GLFormatChoice::Compressed:
            return formats.compressed;
        case GLFormatChoice::Reduced:
            return formats.reduced;
        default:
            return formats.fullQuality;
    }
}

GLenum GetGLTransferFormat(PixelType type) {
    switch (type) {
        case RGB888:
        case RGB565:
            return GL_RGB;
        case LA88:
            return GL_LUMINANCE_ALPHA;
        case L8:
            return GL_LUMINANCE;
        case DXT1:
        case DXT3:
        case DXT5:
            // DXT block data has no separate pixel layout, so its transfer format is its own S3TC
            // internal format.
            return GetGLInternalFormat(type, GLFormatChoice::FullQuality);
        default:
            return GL_RGBA;
    }
}

// Only the packed 16-bit types need a packed data type; every other type is one byte per channel.
GLenum GetGLTransferType(PixelType type) {
    switch (type) {
        case RGBA4444:
            return GL_UNSIGNED_SHORT_4_4_4_4;
        case RGB565:
            return GL_UNSIGNED_SHORT_5_6_5;
        default:
            return GL_UNSIGNED_BYTE;
    }
}

bool IsGLNativePixelType(PixelType type, bool s3tc) {
    if (type == DXT1 || type == DXT3 || type == DXT5) {
        return s3tc;
    }
    // DXT is native only with s3tc; any other type is native exactly when IsCompressedPixelType
    // says it is not compressed.
    return !IsCompressedPixelType(type);
}

}  // namespace kol::impl
