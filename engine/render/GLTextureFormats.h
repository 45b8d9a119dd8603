#pragma once

#include <GL/glew.h>

#include "engine/render/GLTextureTarget.h"
#include "engine/render/PixelType.h"

namespace kol::impl {

// The three device formats an upload chooses between.
enum class GLFormatChoice {
    FullQuality,  // without kTextureCompress
    Compressed,   // kTextureCompress, the record uses compressed formats
    Reduced,      // kTextureCompress, the record does not
};

GLFormatChoice ChooseGLFormat(int textureFlags, const GLTextureTarget& record);
// The internal format the device stores a texture of the pixel type in.
GLenum GetGLInternalFormat(PixelType type, GLFormatChoice choice);
// The format and data type of the pixels handed to the device.
GLenum GetGLTransferFormat(PixelType type);
GLenum GetGLTransferType(PixelType type);
// True when the device takes the image's pixels as they are; otherwise they are
// decompressed first. DXT needs s3tc (the extension and glCompressedTexImage2D).
bool IsGLNativePixelType(PixelType type, bool s3tc);

}  // namespace kol::impl
