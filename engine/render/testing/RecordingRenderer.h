#pragma once

// The recording back end: a renderer without a device for the drawing tests
// of every subsystem above the renderer (sprites, fonts, particles, the UI).
//
//   RefCounterPtr<TestWindow> window = MakeRef<TestWindow>();
//   RefCounterPtr<RecordingRenderer> renderer = MakeRef<RecordingRenderer>(window);
//   ... draw through renderer's factory, batchers and textures ...
//   renderer->draws: every device draw in order, with its vertices, indices and state
//
// - Its graphic factory makes RecordingTextures, which keep the pixels of each
//   device texture, so uploads and read-backs can be checked.
// - Its primitive renderers copy every draw's vertices, quad indices and state
//   into the renderer's list, and keep every lock of their buffer.
// - The projection is the identity: positions are recorded as given, in world
//   units; changes of the current projection are only recorded.
// - RecordingDevice sets the device's limits and channel orders, for example
//   power-of-two sides only, or blue-green-red textures and colours.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace kol::testing {

class RecordingRenderer;

// What the recorded device allows and how it stores colours.
struct RecordingDevice {
    int maxTextureSize = 2048;
    bool nonPowerOfTwoAllowed = true;
    // The channel order of device textures; textures of the other order are swapped on upload.
    ChannelOrder textureChannelOrder = ChannelOrderRGB;
    // kColorOrderRGBA or kColorOrderBGRA: the colour byte order of vertices.
    int vertexColorOrder = kColorOrderRGBA;
};

// One device draw as the primitive renderer received it.
struct RecordedDraw {
    const PrimitiveRenderer* primitiveRenderer = nullptr;
    int first = 0;
    int count = 0;
    // The state without its textures, which are kept as addresses: a texture
    // holds its renderer, which would then never go.
    PrimitiveState state;
    const Texture* texture0 = nullptr;
    const Texture* texture1 = nullptr;
    std::vector<uint8_t> vertices;  // count vertices of the primitive renderer's format
    std::vector<uint16_t> indices;  // six per quad, relative to the first vertex
};

// One lock of a primitive renderer's vertex buffer.
struct RecordedLock {
    int first = 0;
    int count = 0;
    bool keep = false;

    friend bool operator==(const RecordedLock&, const RecordedLock&) = default;
};

class RecordingGraphicFactory : public GraphicFactory {
public:
    explicit RecordingGraphicFactory(RecordingRenderer& renderer) : renderer_(renderer) {}

    void CreatePrimitiveRenderer(int capacity, int vertexSize, int formatFlags,
                                 RefCounterPtr<PrimitiveRenderer>& out) override;
    int GetMaxTextureSize() const override;
    IntSize GetWindowSize() const override;
    void CreateTextureFromRect(int flags, const RefCounterPtr<Image>& image, const IntRect& rect,
                               RefCounterPtr<Texture>& out) override;
    void CreateTexture(int flags, const RefCounterPtr<Image>& image, int frameCount,
                       RefCounterPtr<Texture>& out) override;
    void CreateEmptyTexture(int flags, const IntSize& size, PixelType pixelType,
                            RefCounterPtr<Texture>& out) override;
    void CreateRenderTarget(bool readable, const IntSize& size, RefCounterPtr<RenderTarget>& out) override;

private:
    RecordingRenderer& renderer_;
};

class RecordingRenderer : public Renderer {
public:
    explicit RecordingRenderer(const RefCounterPtr<Window>& window, const RecordingDevice& device = {});

    std::string GetName() const override { return "Recording"; }
    void SetVerticalSync(bool on) override { verticalSync = on; }
    GraphicFactory& GetGraphicFactory() override { return factory_; }
    const RefCounterPtr<RenderTarget>& GetRenderTarget() const override { return target_; }
    RefCounterPtr<RenderTarget> SetRenderTarget(const RefCounterPtr<RenderTarget>& target) override;
    bool BeginFrame() override;
    void EndFrame() override;
    void Clear(const Color& color) override { clears.push_back(color); }
    // Shows the current target; counts the frame only for the window target.
    void Present() override;
    std::string GetDescription() const override { return "Recording renderer\n"; }
    int GetAvailableTextureMemoryMB() const override { return 0; }
    void OnWorldProjectionChanged(WorldProjection* projection, WorldProjectionChange change) override;

    const RecordingDevice& GetDevice() const { return device_; }
    RefCounterPtr<Renderer> GetReference() { return RefCounterPtr<Renderer>(this); }

    std::vector<RecordedDraw> draws;
    std::vector<Color> clears;
    std::vector<int> projectionChanges;  // the change codes, in order
    int presents = 0;                    // of every target
    bool verticalSync = false;

private:
    RecordingDevice device_;
    RecordingGraphicFactory factory_;
    RefCounterPtr<RenderTarget> windowTarget_;
    RefCounterPtr<RenderTarget> target_;
};

}  // namespace kol::testing
