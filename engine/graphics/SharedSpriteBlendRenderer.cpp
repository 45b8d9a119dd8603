#include "engine/graphics/SharedSpriteBlendRenderer.h"

#include "engine/render/GraphicFactory.h"

namespace kol {

SharedSpriteBlendRenderer::SharedSpriteBlendRenderer(const RefCounterPtr<Renderer>& renderer)
    : renderer_(*renderer) {
    if (VirtualRefCounter* existing = renderer_.FindNamedObject(kKey)) {
        primitiveRenderer_ = RefCounterPtr<PrimitiveRenderer>(dynamic_cast<PrimitiveRenderer*>(existing));
        return;
    }
    renderer_.GetGraphicFactory().CreatePrimitiveRenderer(4, GetVertexSize(kBlendedSpriteVertexFormat),
                                                          kBlendedSpriteVertexFormat, primitiveRenderer_);
    renderer_.SetNamedObject(kKey, primitiveRenderer_.Get());
}

SharedSpriteBlendRenderer::~SharedSpriteBlendRenderer() {
    if (primitiveRenderer_->GetRefCount() == 1) {
        renderer_.SetNamedObject(kKey, nullptr);
    }
}

}  // namespace kol
