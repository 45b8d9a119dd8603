/*
 * Gives the OpenGL renderer's two targets their sizes and presents. The window target takes its
 * size from the window's video mode and swaps after glFinish. The texture target owns one RGBX8888
 * GLTexture and copies the back buffer into it on present.
 */
#include "engine/render/GLRenderTarget.h"

#include <GL/glew.h>

#include "engine/render/GLRenderer.h"
#include "engine/render/GLTexture.h"

namespace kol::impl {

IntSize GLWindowRenderTarget::GetSize() const {
    const VideoMode mode = renderer_.GetWindow().GetVideoMode();
    return {mode.width, mode.height};
}

void GLWindowRenderTarget::Present() {
    glFinish();
    host::gl::SwapBuffers(renderer_.GetWindowHandle());
}

GLTextureRenderTarget::GLTextureRenderTarget(GLRenderer& renderer, bool readable, const IntSize& size)
    : texture_(MakeRef<GLTexture>(renderer, readable ? kTextureReadable : 0, size, RGBX8888)) {}

IntSize GLTextureRenderTarget::GetSize() const {
    return texture_->GetPieceSize(0);
}

Texture& GLTextureRenderTarget::GetTexture() const {
    return *texture_;
}

void GLTextureRenderTarget::Present() {
    const IntSize size = GetSize();
    glBindTexture(texture_->GetTarget(), texture_->GetPieceTextureName(0));
    // Copies from the framebuffer's lower-left origin into texel (0, 0), the target's size in each
    // direction. A new content version is then taken from the renderer.
    glCopyTexSubImage2D(texture_->GetTarget(), 0, 0, 0, 0, 0, size.width, size.height);
    texture_->NoteContentChanged();
}

}  // namespace kol::impl
