#pragma once

#include <GL/glew.h>

namespace kol::impl {

// Empties OpenGL's error flags, so that the next glGetError answers for what follows.
void ClearGLErrors();

}  // namespace kol::impl
