#include "engine/render/GLErrors.h"

namespace kol::impl {

void ClearGLErrors() {
    // A driver keeps at most one flag per kind of error; the bound only guards a
    // call made without a current context.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace kol::impl
