/*
 * Creates and updates OpenGL textures behind the engine's Texture. Each constructor fixes a
 * compressed or plain GLTextureTarget record from the renderer, lets the shared Texture code lay
 * out pieces and device textures, then makes one OpenGL texture per device texture. names_ holds
 * the names in device-texture order, and each piece refers to one by index. A content change takes
 * a fresh version from the renderer, and a pixel write first has recorded draws that sample the
 * texture drawn. The destructor hands the names to the renderer for deletion.
 */
#include "engine/render/GLTexture.h"

#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/render/GLErrors.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ImageOperations.h"

namespace kol::impl {
namespace {

bool IsPowerOfTwo(int value) {
    // Zero and negative values fail. Examples: 64 & 63 is 0, so 64 is a power of two; 48 & 47 is
    // 32, so 48 is not.
    return value > 0 && (value & (value - 1)) == 0;
}

int GetMaxGLTextureSize() {
    // 1024 is the answer only if the query writes nothing.
    GLint size = 1024;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

const GLTextureTarget& ChooseRecord(const GLRenderer& renderer, int flags, PixelType type) {
    // Either kTextureCompress or an already compressed pixel type selects the compressed record.
    return renderer.GetTextureTarget((flags & kTextureCompress) != 0 || IsCompressedPixelType(type));
}

// Rows of the given width, tightly packed.
void SetUnpackRows(int rowLength) {
    // Alignment 1 with no skips reads rows of any byte width without padding. ROW_LENGTH lets a
    // sub-rectangle be read out of a wider image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
}

// Bytes per texel by the internal format the driver reports; unlisted formats count as 4.
int GetBytesPerTexel(GLint internalFormat) {
    switch (internalFormat) {
        case GL_RGB:
        case GL_RGB8:
            return 3;
        case GL_LUMINANCE8:
        case GL_LUMINANCE4_ALPHA4:
            return 1;
        case GL_LUMINANCE8_ALPHA8:
        case GL_RGB5:
        case GL_RGBA4:
            return 2;
        case GL_RGBA16:
            return 8;
        default:
            return 4;
    }
}

}  // namespace

GLTexture::GLTexture(GLRenderer& renderer, int flags, const RefCounterPtr<Image>& image, int frameCount)
    : Texture(RefCounterPtr<Renderer>(&renderer), flags, image->GetPixelType()),
      renderer_(renderer),
      record_(ChooseRecord(renderer, flags, image->GetPixelType())),
      devicePixelType_(image->GetPixelType()),
      contentVersion_(renderer.TakeContentVersion()) {
    // The pieces must be laid out before UploadAll, which walks GetPieces().deviceTextures.
    SplitTextureFrames(GetPieces(), GetLimits(flags), image, frameCount);
    UploadAll(image->GetName());
}

GLTexture::GLTexture(GLRenderer& renderer, int flags, const RefCounterPtr<Image>& image, const IntRect& rect)
    : Texture(RefCounterPtr<Renderer>(&renderer), flags, image->GetPixelType()),
      renderer_(renderer),
      record_(ChooseRecord(renderer, flags, image->GetPixelType())),
      devicePixelType_(image->GetPixelType()),
      contentVersion_(renderer.TakeContentVersion()) {
    BuildTexturePiece(image, rect, GetLimits(flags), GetPieces());
    UploadAll(image->GetName());
}

// Of the flags only kTextureReadable is kept, and the plain record is chosen whatever the flags.
GLTexture::GLTexture(GLRenderer& renderer, int flags, const IntSize& size, PixelType pixelType)
    : Texture(RefCounterPtr<Renderer>(&renderer), flags & kTextureReadable, pixelType),
      renderer_(renderer),
      record_(ChooseRecord(renderer, 0, pixelType)),
      devicePixelType_(pixelType),
      contentVersion_(renderer.TakeContentVersion()) {
    MakeEmptyTexturePieces(GetPieces(), size, record_.nonPowerOfTwoAllowed);
    // The storage takes the device texture's extent, which can differ from the requested size.
    const IntRect extent = GetPieces().deviceTextures.at(0).extent;
    ClearGLErrors();
    GLuint name = 0;
    glGenTextures(1, &name);
    names_.push_back(name);
    glBindTexture(record_.target, name);
    glTexParameteri(record_.target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(record_.target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(record_.target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(record_.target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // A null data pointer allocates storage with no content; GLTextureRenderTarget::Present later
    // fills it with glCopyTexSubImage2D.
    glTexImage2D(record_.target, 0,
                 static_cast<GLint>(GetGLInternalFormat(pixelType, GLFormatChoice::FullQuality)),
                 extent.Width(), extent.Height(), 0, GetGLTransferFormat(pixelType),
                 GetGLTransferType(pixelType), nullptr);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        // The name is deleted and names_ emptied, so the destructor has nothing to release.
        glDeleteTextures(1, &name);
        names_.clear();
        std::ostringstream message;
        message << "Failed to create uninitialized OpenGL texture, error: " << error << ". "
                << "Texture size: " << extent.Width() << ", " << extent.Height() << ".";
        ThrowException(message);
    }
    // The single piece uses device texture 0, the only name in names_.
    GetPieces().pieces.at(0).deviceTexture = 0;
    CompleteConstruction("", ReadDeviceInfo());
}

GLTexture::~GLTexture() {
    // The renderer deletes at once on its own thread and otherwise queues the names.
    renderer_.ReleaseTextureNames(names_);
}

TextureLimits GLTexture::GetLimits(int flags) const {
    return {GetMaxGLTextureSize(), record_.nonPowerOfTwoAllowed, flags};
}

GLuint GLTexture::GetPieceTextureName(int piece) const {
    // Out-of-range piece or device-texture indices answer 0, OpenGL's name for no texture.
    if (piece < 0 || piece >= GetPieceCount()) {
        return 0;
    }
    const auto deviceTexture =
        static_cast<size_t>(GetPieces().pieces[static_cast<size_t>(piece)].deviceTexture);
    return deviceTexture < names_.size() ? names_[deviceTexture] : 0;
}

void GLTexture::NoteContentChanged() {
    contentVersion_ = renderer_.TakeContentVersion();
}

void GLTexture::UploadAll(const std::string& name) {
    try {
        for (const DeviceTextureRecord& record : GetPieces().deviceTextures) {
            names_.push_back(Upload(record, name));
        }
    } catch (...) {
        // Names made before the failure are deleted here, and names_ is cleared, so the destructor
        // releases none of them.
        if (!names_.empty()) {
            glDeleteTextures(static_cast<GLsizei>(names_.size()), names_.data());
            names_.clear();
        }
        throw;
    }
    // Sources are released only once every upload has succeeded; ReadDeviceInfo then reads back
    // what the driver stored.
    ReleaseTextureSources(GetPieces());
    CompleteConstruction(name, ReadDeviceInfo());
}

// Makes one OpenGL texture holding the record's extent of its source.
GLuint GLTexture::Upload(const DeviceTextureRecord& record, const std::string& name) {
    ClearGLErrors();
    RefCounterPtr<Image> source = record.source;
    // Without native support, for example DXT data without S3TC, source is replaced by a
    // decompressed image before anything is uploaded.
    if (!IsGLNativePixelType(source->GetPixelType(), renderer_.HasS3tc())) {
        GetDebugLog(LogSeverityInfo)
            << "Compressed textures are not supported by the hardware. Decompression route is used: " << name
            << ".";
        Image::GetDecompressed(source, record.source);
    }
    // ReadDevicePixels reads with this type; it follows the last uploaded source.
    devicePixelType_ = source->GetPixelType();
    const IntRect& extent = record.extent;
    // For example, 256x100 is refused when the record forbids non-power-of-two sizes.
    if (!record_.nonPowerOfTwoAllowed && (!IsPowerOfTwo(extent.Width()) || !IsPowerOfTwo(extent.Height()))) {
        std::ostringstream message;
        message << "Failed to create OpenGL texture, it is not power of two (" << extent.Width() << "x"
                << extent.Height() << ").";
        ThrowException(message);
    }
    const int maxSize = GetMaxGLTextureSize();
    if (extent.Width() > maxSize || extent.Height() > maxSize) {
        std::ostringstream message;
        message << "Failed to create OpenGL texture, image size is too big (" << extent.Width() << "x"
                << extent.Height() << ").";
        ThrowException(message);
    }
    const bool compressedData = source->IsCompressed();
    // Compressed data is uploaded whole, so the extent must cover the entire source.
    if (compressedData && (extent.left != 0 || extent.top != 0 || extent.Width() != source->GetWidth() ||
                           extent.Height() != source->GetHeight())) {
        ThrowException("Cannot load sub-rect of compressed texture: " + name + ".");
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(record_.target, texture);
    glTexParameteri(record_.target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(record_.target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(record_.target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(record_.target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const PixelType type = source->GetPixelType();
    const GLenum internalFormat = GetGLInternalFormat(type, ChooseGLFormat(GetFlags(), record_));
    if (compressedData) {
        // Compressed data goes up at the source's size, with the byte count of all its pixels.
        glCompressedTexImage2D(record_.target, 0, internalFormat, source->GetWidth(), source->GetHeight(), 0,
                               static_cast<GLsizei>(source->GetPixelBytes().size()), source->GetPixels());
    } else {
        RefCounterPtr<Image> scratch;
        // The pixels are put into RGB channel order when needed; scratch keeps any converted copy
        // alive through the upload.
        const Image& pixels = InChannelOrder(*source, ChannelOrderRGB, scratch);
        SetUnpackRows(pixels.GetWidth());
        glTexImage2D(record_.target, 0, static_cast<GLint>(internalFormat), extent.Width(), extent.Height(),
                     0, GetGLTransferFormat(type), GetGLTransferType(type),
                     pixels.GetPixelAddress(extent.left, extent.top));
        // ROW_LENGTH goes back to 0, so later unpacks take tightly packed rows of their own width.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        std::ostringstream message;
        message << "Failed to create OpenGL texture: " << name << ". Error: " << error << ".";
        ThrowException(message);
    }
    return texture;
}

TextureInfo GLTexture::ReadDeviceInfo() const {
    TextureInfo info;
    info.sourceBytesPerPixel = GetSourceBytesPerPixel(GetSourcePixelType());
    for (const GLuint name : names_) {
        glBindTexture(record_.target, name);
        GLint compressed = 0;
        GLint internalFormat = 0;
        GLint width = 0;
        GLint height = 0;
        GLint compressedSize = 0;
        glGetTexLevelParameteriv(record_.target, 0, GL_TEXTURE_COMPRESSED, &compressed);
        glGetTexLevelParameteriv(record_.target, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
        glGetTexLevelParameteriv(record_.target, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(record_.target, 0, GL_TEXTURE_HEIGHT, &height);
        if (compressed != 0) {
            glGetTexLevelParameteriv(record_.target, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &compressedSize);
        }
        // Compressed textures count their reported image size; others count width × height × bytes
        // per texel, so 256×256 GL_RGB8 is 196608 bytes.
        const int bytesPerTexel = compressed != 0 ? 0 : GetBytesPerTexel(internalFormat);
        info.memorySize += compressedSize != 0 ? compressedSize : bytesPerTexel * width * height;
        info.deviceTextureSizes.push_back({width, height});
        // These two keep the values of the last name read.
        info.deviceBytesPerTexel = bytesPerTexel;
        info.compressed = compressed != 0;
    }
    return info;
}

// A failed upload is logged and answered with false: updates never raise.
bool GLTexture::WriteDevicePixels(int deviceTexture, int x, int y, const Image& image) {
    if (image.IsCompressed()) {
        GetDebugLog(LogSeverityWarning)
            << "Compressed pixels cannot update OpenGL texture " << GetName() << ".";
        return false;
    }
    RefCounterPtr<Image> scratch;
    const Image& pixels = InChannelOrder(image, ChannelOrderRGB, scratch);
    // Recorded draws that sample this texture run before its pixels change, then the texture takes
    // a new content version.
    renderer_.PrepareTextureChange(*this);
    NoteContentChanged();
    ClearGLErrors();
    // at throws for an index past the end of names_.
    glBindTexture(record_.target, names_.at(static_cast<size_t>(deviceTexture)));
    SetUnpackRows(pixels.GetWidth());
    const PixelType type = pixels.GetPixelType();
    glTexSubImage2D(record_.target, 0, x, y, pixels.GetWidth(), pixels.GetHeight(), GetGLTransferFormat(type),
                    GetGLTransferType(type), pixels.GetPixels());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        GetDebugLog(LogSeverityException) << "Failed to update OpenGL texture, error: " << error << ".";
        return false;
    }
    return true;
}

bool GLTexture::ReadDevicePixels(int deviceTexture, const IntRect& rect, RefCounterPtr<Image>& out) {
    // Compressed device data cannot be read back as plain pixels.
    if (IsCompressedPixelType(devicePixelType_)) {
        return false;
    }
    const IntRect extent = GetPieces().deviceTextures.at(static_cast<size_t>(deviceTexture)).extent;
    RefCounterPtr<Image> whole = MakeRef<Image>(devicePixelType_, extent.Width(), extent.Height());
    ClearGLErrors();
    glBindTexture(record_.target, names_.at(static_cast<size_t>(deviceTexture)));
    // Rows come back with no padding, for any width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(record_.target, 0, GetGLTransferFormat(devicePixelType_),
                  GetGLTransferType(devicePixelType_), whole->GetPixels());
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    whole->SetChannelOrder(ChannelOrderRGB);
    // A rect equal to the whole extent returns the image that was read; any other rect is copied
    // out of it.
    if (rect == IntRect{0, 0, extent.Width(), extent.Height()}) {
        out = whole;
        return true;
    }
    CopyImageRegion(rect, *whole, out);
    out->SetChannelOrder(ChannelOrderRGB);
    return true;
}

}  // namespace kol::impl
