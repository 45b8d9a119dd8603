#pragma once

#include <string>
#include <vector>

namespace kol::impl {

// What tests change about the OpenGL driver while one of these lives: the
// extensions the renderer does not see (to act as an older driver, such as one
// that takes only power-of-two sides), and whether the extension loader fails
// to start. Not for use from more than one thread.
class ScopedGLDriverOverride {
public:
    ScopedGLDriverOverride(std::vector<std::string> hiddenExtensions, bool loaderFails);
    ScopedGLDriverOverride(const ScopedGLDriverOverride&) = delete;
    ScopedGLDriverOverride& operator=(const ScopedGLDriverOverride&) = delete;
    ~ScopedGLDriverOverride();

private:
    std::vector<std::string> previousHidden_;
    bool previousLoaderFails_;
};

// The overrides now in force.
const std::vector<std::string>& GetHiddenGLExtensions();
bool DoesGLExtensionLoaderFail();

}  // namespace kol::impl
