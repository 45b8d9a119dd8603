#pragma once

#include <GL/glew.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/GLTextureFormats.h"
#include "engine/render/GLTextureTarget.h"
#include "engine/render/Texture.h"

namespace kol::impl {

class GLRenderer;

// A texture in OpenGL texture objects, one per device texture, stored under the
// renderer's target record for its kind: the compressed record for
// kTextureCompress and the compressed pixel types, the plain one otherwise.
// It may be made on a loader thread that holds the renderer's extra context, and
// let go of on any thread: the renderer deletes its OpenGL textures on its own.
class GLTexture : public Texture {
public:
    // Throw kol::Exception (logged) when a device texture cannot be made.
    GLTexture(GLRenderer& renderer, int flags, const RefCounterPtr<Image>& image, int frameCount);
    GLTexture(GLRenderer& renderer, int flags, const RefCounterPtr<Image>& image, const IntRect& rect);
    // One device texture without content; of the flags only kTextureReadable counts.
    GLTexture(GLRenderer& renderer, int flags, const IntSize& size, PixelType pixelType);
    ~GLTexture() override;

    GLenum GetTarget() const { return record_.target; }
    // The OpenGL texture that holds the piece; 0 for an unknown piece.
    GLuint GetPieceTextureName(int piece) const;
    // Every OpenGL texture of the texture.
    const std::vector<GLuint>& GetTextureNames() const { return names_; }
    // Differs for every content the texture has had: an update or a render
    // target's present gives it a new one.
    uint64_t GetContentVersion() const { return contentVersion_; }
    // A render target was presented into the texture.
    void NoteContentChanged();

protected:
    bool WriteDevicePixels(int deviceTexture, int x, int y, const Image& image) override;
    bool ReadDevicePixels(int deviceTexture, const IntRect& rect, RefCounterPtr<Image>& out) override;

private:
    TextureLimits GetLimits(int flags) const;
    void UploadAll(const std::string& name);
    GLuint Upload(const DeviceTextureRecord& record, const std::string& name);
    TextureInfo ReadDeviceInfo() const;

    GLRenderer& renderer_;
    GLTextureTarget record_;
    // The pixel type the device textures were filled with: the source's, or the decompressed one.
    PixelType devicePixelType_;
    std::vector<GLuint> names_;
    std::atomic<uint64_t> contentVersion_;
};

}  // namespace kol::impl
