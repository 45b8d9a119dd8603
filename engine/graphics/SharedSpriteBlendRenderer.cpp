/*
 * Makes all sprites of a renderer share one primitive renderer stored under kKey in the renderer's
 * named objects; the factory builds it for four vertices of the cross-faded sprite format.
 */
#include "engine/graphics/SharedSpriteBlendRenderer.h"

#include "engine/render/GraphicFactory.h"

namespace kol {

SharedSpriteBlendRenderer::SharedSpriteBlendRenderer(const RefCounterPtr<Renderer>& renderer)
    : SharedNamedObject(renderer->GetNamedObjects(), kKey, [&renderer] {
          RefCounterPtr<PrimitiveRenderer> made;
          renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, GetVertexSize(kBlendedSpriteVertexFormat),
                                                                kBlendedSpriteVertexFormat, made);
          return made;
      }) {}

}  // namespace kol
