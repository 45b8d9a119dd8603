/*
 * Checks that a command painter gives the same pixels when it paints only an area of a target as
 * when it paints the whole target. RecordScene records a clear and three draws into a FrameRecord.
 * The test paints that record once over a whole 120 by 72 render target. It then paints a second
 * target one area at a time, after greying that area first. Target wraps the render textures and
 * moves their pixels in and out, and Texels makes the texture contents.
 */
#include "host/d3d8/CommandPainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/d3d8/Device.h"
#include "host/d3d8/testing/DeviceFixture.h"

namespace host::d3d8 {
namespace {

using testing::DeviceFixture;

constexpr int kWidth = 120;
constexpr int kHeight = 72;

// A vertex already in pixels, with a colour and one coordinate pair.
struct PixelVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
constexpr DWORD kPixelFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

PixelVertex Corner(float x, float y, float u, float v, D3DCOLOR diffuse = 0xFFFFFFFF) {
    return {x, y, 0, 1, diffuse, u, v};
}

// A draw of triangles of the vertices in order.
void AddTriangles(FrameRecord& record, DrawState state, const std::vector<PixelVertex>& vertices) {
    // The state is a copy, so setting the format, stride and a clip over the whole target here
    // leaves the caller's state as it was.
    state.vertexFormat = kPixelFormat;
    state.stride = sizeof(PixelVertex);
    state.clip = {0, 0, kWidth, kHeight};
    DrawInput input;
    input.vertices = {reinterpret_cast<const BYTE*>(vertices.data()), vertices.size() * sizeof(PixelVertex)};
    input.vertexCount = vertices.size();
    // One triangle for each three vertices in order; a remainder of one or two vertices is dropped
    // by the division.
    input.primitiveCount = static_cast<UINT>(vertices.size() / 3);
    record.AddDraw(state, input);
}

// A 32-bit render target of the device and its pixels.
class Target {
public:
    explicit Target(IDirect3DDevice8& device) {
        device.CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                             &texture_);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() { texture_->Release(); }

    IDirect3DSurface8& Surface() { return texture_->GetLevel(0); }
    std::vector<std::uint32_t> Pixels() {
        const std::uint32_t* pixels = Surface().GetPixels32();
        return {pixels, pixels + kWidth * kHeight};
    }
    void SetPixels(const std::vector<std::uint32_t>& pixels) {
        std::memcpy(Surface().GetPixels32(), pixels.data(), pixels.size() * sizeof(std::uint32_t));
    }

private:
    IDirect3DTexture8* texture_ = nullptr;
};

// A full clear, a background scaled by the scale and filtered, a triangle of three colours,
// and a disc blended over them that reaches across much of the target.
void RecordScene(FrameRecord& record, IDirect3DTexture8* background, IDirect3DTexture8* disc, float scale) {
    const kol::IntRect target{0, 0, kWidth, kHeight};
    const kol::IntRect whole[] = {target};
    // Clears the whole target to opaque 0xFF102030, which shows wherever a scale below 1 leaves
    // the background short of the right and bottom edges, e.g. 120 * 0.94 - 0.5 = 112.3.
    record.AddClear(whole, 0xFF102030, target);

    auto texturedState = [](IDirect3DTexture8* texture, bool blended) {
        DrawState state;
        StageSetup& stage = state.program.stages[0];
        stage.colorOp = D3DTOP_MODULATE;
        stage.colorArg1 = D3DTA_TEXTURE;
        stage.colorArg2 = D3DTA_DIFFUSE;
        stage.alphaOp = D3DTOP_MODULATE;
        stage.alphaArg1 = D3DTA_TEXTURE;
        stage.alphaArg2 = D3DTA_DIFFUSE;
        state.program.stageCount = 1;
        state.program.blend = {blended, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
        state.textures[0] = {texture, texture->GetSerial(), texture->GetContentVersion(), true, true, true};
        return state;
    };
    auto quad = [](float left, float top, float right, float bottom, D3DCOLOR diffuse) {
        return std::vector<PixelVertex>{
            Corner(left, top, 0, 0, diffuse),     Corner(right, top, 1, 0, diffuse),
            Corner(left, bottom, 0, 1, diffuse),  Corner(right, top, 1, 0, diffuse),
            Corner(right, bottom, 1, 1, diffuse), Corner(left, bottom, 0, 1, diffuse)};
    };
    // The -0.5 offsets put the quad's edges on pixel edges; the far corner moves with the scale,
    // e.g. 120 * 1.37 - 0.5 = 163.9 lies past the target, so only part of the magnified background
    // shows.
    AddTriangles(record, texturedState(background, false),
                 quad(-0.5f, -0.5f, kWidth * scale - 0.5f, kHeight * scale - 0.5f, 0xFFFFFFFF));

    DrawState shaded;
    shaded.program.stages[0] = {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT,
                                D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT};
    shaded.program.stageCount = 1;
    shaded.program.blend = {true, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
    // Fractional corners make the edges cross pixels part-way, and the green corner's alpha 0x80
    // blends that part of the triangle halfway over the background.
    AddTriangles(record, shaded,
                 {Corner(5.3f, 60.2f, 0, 0, 0xFFFF0000), Corner(100.7f, 8.9f, 0, 0, 0x8000FF00),
                  Corner(90.1f, 70.4f, 0, 0, 0xFF0000FF)});

    // The disc's left edge and size scale; at 2.3 it runs from 23.575 to 230.575 across and down
    // to 121.75, well past the edges. Its diffuse alpha 0xC0 multiplies the texture's own alpha
    // before blending.
    AddTriangles(record, texturedState(disc, true),
                 quad(10.25f * scale, 6.75f, 10.25f * scale + 90 * scale, 6.75f + 50 * scale, 0xC0FFFFFF));
}

// With round set, alpha falls from 255 at the centre to 0 at the inscribed circle, since dx and dy
// are twice the offset from the centre. For width 32, texel (0, 15) has dx = -31 and dy = -1, so
// alpha is 255 - 962 * 255 / 1024 = 16. The colour channels step by different amounts in x and y,
// so neighbouring texels differ.
std::vector<std::uint32_t> Texels(int width, int height, bool round) {
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = 2 * x - width + 1;
            const int dy = 2 * y - height + 1;
            const auto alpha = static_cast<std::uint32_t>(
                round ? std::max(0, 255 - (dx * dx + dy * dy) * 255 / (width * width)) : 255);
            texels.push_back(alpha << 24 | static_cast<std::uint32_t>(x * 37 + y * 11) % 256 << 16 |
                             static_cast<std::uint32_t>(x * 5 + y * 29) % 256 << 8 |
                             static_cast<std::uint32_t>(x * y) % 256);
        }
    }
    return texels;
}

// Spans walk their texels and colours from their first pixel: an area whose left edge cuts
// them must still give each pixel what drawing the whole target gives it.
TEST(CommandPainterTest, AnAreaGetsThePixelsOfTheWholeTargetAndTheRestStaysAsItWas) {
    // The 8 by 8 back buffer only supplies a device; all drawing goes to the two 120 by 72
    // targets.
    DeviceFixture fixture(8, 8);
    IDirect3DTexture8* background = fixture.MakeTexture(64, 48, Texels(64, 48, false));
    IDirect3DTexture8* disc = fixture.MakeTexture(32, 32, Texels(32, 32, true));
    Target whole(fixture.Device());
    Target part(fixture.Device());
    // One area lies inside the target, one starts a pixel in from the left over the full height,
    // one reaches the right and bottom edges, and one is three pixels wide and one high.
    const kol::IntRect areas[] = {
        {37, 5, 61, 30}, {1, 0, 20, kHeight}, {80, 10, kWidth, kHeight}, {55, 40, 58, 41}};
    for (const float scale : {0.94f, 1.37f, 1.5f, 2.3f}) {
        FrameRecord record;
        RecordScene(record, background, disc, scale);
        CommandPainter painter;
        painter.Paint(record, 0, whole.Surface(), {0, 0, kWidth, kHeight});
        const std::vector<std::uint32_t> expected = whole.Pixels();
        for (const kol::IntRect& area : areas) {
            // Greying the area first means its pixels match only if the painter wrote them again;
            // pixels outside already hold the expected values, so any differing write there is
            // counted too.
            std::vector<std::uint32_t> before = expected;
            for (int y = area.top; y < area.bottom; ++y) {
                std::fill(before.begin() + y * kWidth + area.left, before.begin() + y * kWidth + area.right,
                          0xFF777777);
            }
            part.SetPixels(before);
            painter.Paint(record, 0, part.Surface(), area);
            const std::vector<std::uint32_t> painted = part.Pixels();
            int differing = 0;
            for (std::size_t pixel = 0; pixel < expected.size(); ++pixel) {
                differing += painted[pixel] != expected[pixel] ? 1 : 0;
            }
            EXPECT_EQ(differing, 0) << "scale " << scale << ", area from (" << area.left << ", " << area.top
                                    << ")";
        }
    }
}

}  // namespace
}  // namespace host::d3d8
