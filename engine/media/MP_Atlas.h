#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/render/PrimitiveBatcher.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "host/particles/MagicParticles.h"

namespace kol {

class Image;

// One atlas of the second particle library: the texture its particles are
// drawn from, filled with the frames the library sends, and the batch of
// particle quads drawn from it.
class MP_Atlas {
public:
    virtual ~MP_Atlas() = default;
    // The atlas to draw with on the renderer.
    virtual MP_Atlas* GetAtlasForRenderer(Renderer& renderer) = 0;
    virtual void LoadFrame(const host::particles::MAGIC_CHANGE_ATLAS& change) = 0;
    virtual void CleanRectangle(const host::particles::MAGIC_CHANGE_ATLAS& change) = 0;
    virtual void BeginDrawingEmitter() = 0;
    virtual void EndDrawingEmitter() = 0;
    virtual void SetIntense(bool intense) = 0;
    virtual void Flush() = 0;
    virtual void DrawQuad(const host::particles::MAGIC_PARTICLE_VERTEXES& quad) = 0;
    virtual std::string GetFileName() const { return {}; }
    virtual void UploadImage(const Image& image, int x, int y) = 0;
};

// The engine's atlas over a texture of one renderer and its shared batcher of
// vertex format 11 (position, colour, one texture set).
class MP_Atlas_WRAP : public MP_Atlas {
public:
    static constexpr int kVertexFormat = kVertexPosition | kVertexColor | kVertexTexCoords0;
    static constexpr int kMaxVertices = 256;

    struct Vertex {
        float x;
        float y;
        float z;
        uint32_t color;  // red, green, blue, alpha in memory, as the batcher takes them
        float u;
        float v;
    };

    // With a file name the texture is the atlas image "<folder><name without extension>_atlas"
    // (the loader's placeholder when it is missing), and texture coordinates are scaled by the
    // atlas's size over the image's; otherwise an empty texture of the atlas's size. A failure
    // is logged and leaves the atlas without texture: it then draws nothing.
    MP_Atlas_WRAP(const RefCounterPtr<Renderer>& renderer, int width, int height, const std::string& fileName,
                  const std::string& folder);
    ~MP_Atlas_WRAP() override;

    MP_Atlas* GetAtlasForRenderer(Renderer& renderer) override;
    // Decodes the frame's image, makes it 32-bit and of the change's size, and
    // uploads it; failures are logged and leave the frame's place empty.
    void LoadFrame(const host::particles::MAGIC_CHANGE_ATLAS& change) override;
    void CleanRectangle(const host::particles::MAGIC_CHANGE_ATLAS& /*change*/) override {}
    void BeginDrawingEmitter() override {}
    void EndDrawingEmitter() override {}
    // Intense particles add to what is drawn (destination factor one); others blend.
    void SetIntense(bool intense) override;
    void Flush() override;
    void DrawQuad(const host::particles::MAGIC_PARTICLE_VERTEXES& quad) override;
    std::string GetFileName() const override { return fileName_; }
    void UploadImage(const Image& image, int x, int y) override;

    const RefCounterPtr<Texture>& GetTexture() const { return texture_; }
    float GetScaleU() const { return su_; }
    float GetScaleV() const { return sv_; }
    const PrimitiveState& GetRenderState() const { return state_; }

private:
    void CreateTexture(int width, int height, const std::string& folder);

    RefCounterPtr<Renderer> renderer_;
    SharedPrimitiveBatcher batcher_;
    std::string fileName_;
    std::array<Vertex, kMaxVertices> vertices_;
    int vertexCount_ = 0;
    PrimitiveState state_;
    RefCounterPtr<Texture> texture_;
    float su_ = 1.0f;
    float sv_ = 1.0f;
    bool openGL_;
};

}  // namespace kol
