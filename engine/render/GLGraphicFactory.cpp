/*
 * Each Create method builds the OpenGL object against the renderer and hands it back through the
 * out pointer. The other two methods ask the driver or the renderer's window for a size.
 */
#include "engine/render/GLGraphicFactory.h"

#include <GL/glew.h>

#include "engine/render/GLPrimitiveRenderer.h"
#include "engine/render/GLRenderTarget.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLTexture.h"

namespace kol::impl {

void GLGraphicFactory::CreatePrimitiveRenderer(int capacity, int vertexSize, int formatFlags,
                                               RefCounterPtr<PrimitiveRenderer>& out) {
    // capacity counts vertices: the primitive renderer keeps capacity times vertexSize bytes.
    out = MakeRef<GLPrimitiveRenderer>(renderer_, capacity, vertexSize, formatFlags);
}

int GLGraphicFactory::GetMaxTextureSize() const {
    // The 1024 is kept only when glGetIntegerv leaves size unwritten.
    GLint size = 1024;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

IntSize GLGraphicFactory::GetWindowSize() const {
    return GetVideoModeSize(renderer_.GetWindow());
}

void GLGraphicFactory::CreateTextureFromRect(int flags, const RefCounterPtr<Image>& image,
                                             const IntRect& rect, RefCounterPtr<Texture>& out) {
    out = MakeRef<GLTexture>(renderer_, flags, image, rect);
}

void GLGraphicFactory::CreateTexture(int flags, const RefCounterPtr<Image>& image, int frameCount,
                                     RefCounterPtr<Texture>& out) {
    out = MakeRef<GLTexture>(renderer_, flags, image, frameCount);
}

void GLGraphicFactory::CreateEmptyTexture(int flags, const IntSize& size, PixelType pixelType,
                                          RefCounterPtr<Texture>& out) {
    out = MakeRef<GLTexture>(renderer_, flags, size, pixelType);
}

void GLGraphicFactory::CreateRenderTarget(bool readable, const IntSize& size,
                                          RefCounterPtr<RenderTarget>& out) {
    out = MakeRef<GLTextureRenderTarget>(renderer_, readable, size);
}

}  // namespace kol::impl
