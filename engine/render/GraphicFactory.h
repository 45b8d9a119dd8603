#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/Image.h"
#include "engine/render/PixelType.h"

namespace kol {

class PrimitiveRenderer;
class RenderTarget;
class Texture;
class Window;

// Creates a renderer's device objects. Each back end embeds one that points
// back to its renderer. Every creating operation replaces what out held.
class GraphicFactory {
public:
    virtual ~GraphicFactory() = default;

    virtual void CreatePrimitiveRenderer(int capacity, int vertexSize, int formatFlags,
                                         RefCounterPtr<PrimitiveRenderer>& out) = 0;
    // The largest texture side in texels.
    virtual int GetMaxTextureSize() const = 0;
    // The window's video-mode size.
    virtual IntSize GetWindowSize() const = 0;
    // One piece for the rectangle of the image.
    virtual void CreateTextureFromRect(int flags, const RefCounterPtr<Image>& image, const IntRect& rect,
                                       RefCounterPtr<Texture>& out) = 0;
    // One piece per frame of the image's frames side by side.
    virtual void CreateTexture(int flags, const RefCounterPtr<Image>& image, int frameCount,
                               RefCounterPtr<Texture>& out) = 0;
    // One piece of the size without content; of the flags only kTextureReadable counts.
    virtual void CreateEmptyTexture(int flags, const IntSize& size, PixelType pixelType,
                                    RefCounterPtr<Texture>& out) = 0;
    virtual void CreateRenderTarget(bool readable, const IntSize& size, RefCounterPtr<RenderTarget>& out) = 0;

protected:
    // The shared answer of GetWindowSize.
    static IntSize GetVideoModeSize(const Window& window);
};

}  // namespace kol
