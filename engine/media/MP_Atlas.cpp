/*
 * Serves one particle atlas: a texture, either loaded from the atlas image beside the effect or
 * made empty. Frames handed over by the particle library are decoded into it, made 32-bit, scaled
 * to their slot and uploaded. Quads are packed into a vertex buffer and drawn in one batch under a
 * single render state. Flush must run before the blend state changes and when the buffer is full,
 * so that batched quads keep the state they were added under.
 */
#include "engine/media/MP_Atlas.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/Image.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/ImageOperations.h"
#include "engine/render/TexturePieces.h"

namespace kol {
namespace {

// The colour word below lies in memory as red, green, blue, alpha only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

// "sparks.png" in "gfx/fx/" names the atlas image "gfx/fx/sparks_atlas.png".
std::string AtlasImageName(const std::string& folder, const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    // Without an extension the suffix goes at the end: "sparks" gives "gfx/fx/sparks_atlas".
    if (dot == std::string::npos) {
        return folder + fileName + "_atlas";
    }
    return folder + fileName.substr(0, dot) + "_atlas" + fileName.substr(dot);
}

// Nearest neighbour: destination column i takes source column i x source width / width, rows alike.
RefCounterPtr<Image> Resample(const Image& source, int width, int height) {
    auto image = MakeRef<Image>(source.GetPixelType(), width, height);
    image->SetChannelOrder(source.GetChannelOrder());
    image->SetName(source.GetName());
    for (int y = 0; y < height; ++y) {
        // The 64-bit product avoids overflow; shrinking 64 rows to 32, row y reads source row 2y.
        // Each pixel copies 4 bytes, so only 32-bit images fit.
        const int sourceY = int(int64_t(y) * source.GetHeight() / height);
        for (int x = 0; x < width; ++x) {
            const int sourceX = int(int64_t(x) * source.GetWidth() / width);
            std::memcpy(image->GetPixelAddress(x, y), source.GetPixelAddress(sourceX, sourceY), 4);
        }
    }
    return image;
}

}  // namespace

MP_Atlas_WRAP::MP_Atlas_WRAP(const RefCounterPtr<Renderer>& renderer, int width, int height,
                             const std::string& fileName, const std::string& folder)
    : renderer_(renderer),
      batcher_(renderer, kVertexFormat),
      fileName_(fileName),
      openGL_(renderer->GetName() == "OpenGL") {
    InitPrimitiveRenderState(1, state_);
    CreateTexture(width, height, folder);
    // CreateTexture runs before the state takes texture_, so a failed load leaves the state
    // without a texture.
    state_.texture0 = texture_;
}

MP_Atlas_WRAP::~MP_Atlas_WRAP() = default;

void MP_Atlas_WRAP::CreateTexture(int width, int height, const std::string& folder) {
    GraphicFactory& factory = renderer_->GetGraphicFactory();
    try {
        if (fileName_.empty()) {
            // Without a file the texture is made empty at the asked size, and the coordinate
            // scales are not set here.
            factory.CreateEmptyTexture(kTextureKeepWholeRect, IntSize{width, height}, RGBA8888, texture_);
            return;
        }
        RefCounterPtr<Image> image;
        LoadImageResource(*ResourceLoader::GetInstance()->GetResourceRepository(), image,
                          ResourceLocator(AtlasImageName(folder, fileName_)));
        factory.CreateTexture(kTextureKeepWholeRect, image, 1, texture_);
        // Texture coordinates are scaled by the asked size over the image's: asking for 512 of a
        // 1024-wide image gives 0.5.
        su_ = float(width) / float(image->GetWidth());
        sv_ = float(height) / float(image->GetHeight());
    } catch (const Exception&) {
        // Logged as it was thrown; the atlas draws nothing.
        texture_ = nullptr;
    }
}

MP_Atlas* MP_Atlas_WRAP::GetAtlasForRenderer(Renderer& /*renderer*/) {
    return this;
}

void MP_Atlas_WRAP::LoadFrame(const host::particles::MAGIC_CHANGE_ATLAS& change) {
    // Frames without data or with a non-positive size are skipped.
    if (change.length <= 0 || change.width <= 0 || change.height <= 0 || change.data == nullptr) {
        return;
    }
    const std::string name = change.file != nullptr ? change.file : "";
    try {
        MemoryInputStream stream(change.data, uint32_t(change.length), name);
        auto image = MakeRef<Image>();
        ImageLoader::GetInstance()->LoadImage(stream, *image);
        if (image->GetBytesPerPixel() != 4) {
            RefCounterPtr<Image> converted;
            ConvertPixelType(IntRect{0, 0, image->GetWidth(), image->GetHeight()}, *image, converted);
            image = converted;
        }
        if (image->GetBytesPerPixel() != 4) {
            throw Exception(
                "Only 32 bit pixel type is supported for magic particle textures. Texture file: '" + name +
                "'.");
        }
        if (image->GetWidth() != change.width || image->GetHeight() != change.height) {
            // A frame whose decoded size differs from its slot is resampled to the slot's size
            // before upload.
            image = Resample(*image, change.width, change.height);
        }
        UploadImage(*image, change.x, change.y);
    } catch (const Exception&) {
        // Logged as it was thrown; the frame's place stays empty.
    }
}

void MP_Atlas_WRAP::UploadImage(const Image& image, int x, int y) {
    // Without a texture nothing is uploaded; a failed update is only logged.
    if (texture_ && !texture_->Update(0, image, x, y)) {
        GetDebugLog(LogSeverityException) << "Cannot upload the particle frame '" << image.GetName()
                                          << "' at " << x << "," << y << " into its atlas.";
    }
}

void MP_Atlas_WRAP::SetIntense(bool intense) {
    // BlendOne adds particles together; the other factor blends them by their alpha.
    const int factor = intense ? BlendOne : BlendOneMinusSourceAlpha;
    if (factor != state_.destinationFactor) {
        // Quads already batched are drawn with the old factor before it changes.
        Flush();
        state_.destinationFactor = factor;
    }
}

void MP_Atlas_WRAP::Flush() {
    if (vertexCount_ == 0) {
        return;
    }
    batcher_->Draw(vertices_.data(), 0, vertexCount_, state_);
    vertexCount_ = 0;
}

void MP_Atlas_WRAP::DrawQuad(const host::particles::MAGIC_PARTICLE_VERTEXES& quad) {
    if (!texture_) {
        return;
    }
    // The batch is drawn before the next four corners would pass kMaxVertices.
    if (vertexCount_ > 0 && vertexCount_ + 4 > kMaxVertices) {
        Flush();
    }
    const uint8_t* c = quad.color;
    // Only under OpenGL is the renderer's alpha applied here: a byte of 200 at renderer alpha 0.5
    // becomes 100, clamped to 0..255.
    const uint32_t alpha =
        openGL_ ? uint32_t(std::clamp(float(c[3]) * renderer_->GetAlpha(), 0.0f, 255.0f)) : uint32_t(c[3]);
    // Bytes 2, 1 and 0 of the quad's colour fill the low three bytes and alpha the top one, which
    // the little-endian check above places in that order in memory.
    const uint32_t color = uint32_t(c[2]) | uint32_t(c[1]) << 8 | uint32_t(c[0]) << 16 | alpha << 24;
    for (const auto& corner : quad.corners) {
        vertices_[size_t(vertexCount_++)] = {corner.x, corner.y, 0.0f, color, corner.u * su_, corner.v * sv_};
    }
}

}  // namespace kol
