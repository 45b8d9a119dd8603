#pragma once

#include <array>
#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/testing/QuadVertices.h"

namespace kol::testing {

// The scene both back ends draw for their picture tests, in a window of this mode.
inline constexpr VideoMode kTestSceneMode{256, 192, 32};

// A smaller window that shows the scene scaled as a 1024x768 layout is shown in an
// 800x600 window, by the projection of MakeScaledTestSceneProjection.
inline constexpr VideoMode kScaledTestSceneMode{200, 150, 32};

// Draws one frame, from BeginFrame to EndFrame, over a grey background: a blue
// rectangle, a rotated and alpha-blended sprite over it, a DXT1 texture, and the
// content of a texture render target. The window's part is drawn through the
// projection when one is given. The caller presents it.
void DrawTestScene(Renderer& renderer, const RefCounterPtr<WorldProjection>& projection = nullptr);

// The scene's world, 256x192 units, stretched over the whole window.
RefCounterPtr<WorldProjection> MakeScaledTestSceneProjection();

// The scene's texture render target, drawn within a frame: a yellow ground and
// a magenta rectangle; it is presented, and the window becomes the target again.
void DrawIntoTestTarget(Renderer& renderer, PrimitiveRenderer& quads,
                        const RefCounterPtr<RenderTarget>& target);
// Shows the target's content in its place in the scene, at (176, 112).
void DrawTargetContent(PrimitiveRenderer& quads, TextureRenderTarget& target);

// How far an OpenGL picture of the scene may stray from the reference: rasterisers may differ on the
// edges of the rotated sprite.
inline constexpr PictureTolerance kOpenGLSceneTolerance{
    .channelDistance = 8, .differingPixels = kTestSceneMode.width * kTestSceneMode.height / 200};
inline constexpr PictureTolerance kOpenGLScaledSceneTolerance{
    .channelDistance = 8, .differingPixels = kScaledTestSceneMode.width * kScaledTestSceneMode.height / 200};

// The scene's 64x64 sprite: a horizontal red-to-yellow ramp whose alpha falls off towards the bottom.
RefCounterPtr<Image> MakeSceneSprite();
// The state of a plain quad, textured by the texture when there is one.
PrimitiveState Plain(const RefCounterPtr<Texture>& texture = nullptr);
// Draws one quad of the textured format.
void DrawQuad(PrimitiveRenderer& quads, const std::array<TexturedVertex, 4>& quad,
              const PrimitiveState& state);

// The path of tests/data/<name>.
std::string ReferencePicturePath(const std::string& name);
// The reference picture tests/data/<name>; an empty picture when it cannot be read.
Picture LoadReferencePicture(const std::string& name);

}  // namespace kol::testing
