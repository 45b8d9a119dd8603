/*
 * Turns the generic factory requests into Direct3D back end objects, each built around the one
 * shared renderer and handed back by assigning it to the out pointer.
 */
#include "engine/render/DXGraphicFactory.h"

#include <algorithm>

#include "engine/render/DXPrimitiveRenderer.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/DXTexture.h"
#include "engine/render/DXTextureRenderTarget.h"

namespace kol::impl {

void DXGraphicFactory::CreatePrimitiveRenderer(int capacity, int vertexSize, int formatFlags,
                                               RefCounterPtr<PrimitiveRenderer>& out) {
    out = MakeRef<DXPrimitiveRenderer>(renderer_, capacity, vertexSize, formatFlags);
}

int DXGraphicFactory::GetMaxTextureSize() const {
    const host::d3d8::D3DCAPS8& caps = renderer_.GetCaps();
    // Taking the smaller limit gives one size valid along both axes; e.g. caps of 4096 wide and
    // 2048 high give 2048.
    return static_cast<int>(std::min(caps.MaxTextureWidth, caps.MaxTextureHeight));
}

IntSize DXGraphicFactory::GetWindowSize() const {
    // The size comes from the renderer's window through GetVideoModeSize each time and is not kept
    // in the factory.
    return GetVideoModeSize(renderer_.GetWindow());
}

void DXGraphicFactory::CreateTextureFromRect(int flags, const RefCounterPtr<Image>& image,
                                             const IntRect& rect, RefCounterPtr<Texture>& out) {
    out = MakeRef<DXTexture>(renderer_, flags, image, rect);
}

void DXGraphicFactory::CreateTexture(int flags, const RefCounterPtr<Image>& image, int frameCount,
                                     RefCounterPtr<Texture>& out) {
    out = MakeRef<DXTexture>(renderer_, flags, image, frameCount);
}

void DXGraphicFactory::CreateEmptyTexture(int flags, const IntSize& size, PixelType pixelType,
                                          RefCounterPtr<Texture>& out) {
    out = MakeRef<DXTexture>(renderer_, flags, size, pixelType);
}

void DXGraphicFactory::CreateRenderTarget(bool readable, const IntSize& size,
                                          RefCounterPtr<RenderTarget>& out) {
    // The render target's constructor takes the size before the renderer, unlike the texture
    // constructors above.
    out = MakeRef<DXTextureRenderTarget>(size, renderer_, readable);
}

}  // namespace kol::impl
