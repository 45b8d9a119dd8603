/*
 * Declares the Direct3D graphic factory, which keeps only a reference to one DXRenderer and passes
 * it to every object it creates.
 */
#pragma once

#include "engine/render/GraphicFactory.h"

namespace kol::impl {

// A forward declaration is enough because the class stores only a reference.
class DXRenderer;

// Makes the Direct3D back end's primitive renderers, textures and texture targets.
class DXGraphicFactory : public GraphicFactory {
public:
    // The renderer must outlive the factory and every call on it, since only a reference is kept.
    explicit DXGraphicFactory(DXRenderer& renderer) : renderer_(renderer) {}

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
    DXRenderer& renderer_;
};

}  // namespace kol::impl
