/*
 * Keeps the test overrides in one function-local static. Each scoped override swaps in its values
 * and stores the ones it replaced, then puts them back when destroyed, so nested overrides unwind
 * in reverse order. The getters read whatever is in force.
 */
#include "engine/render/GLDriverOverride.h"

#include <utility>

namespace kol::impl {
namespace {

struct Overrides {
    std::vector<std::string> hiddenExtensions;
    bool loaderFails = false;
};

Overrides& GetOverrides() {
    static Overrides overrides;
    return overrides;
}

}  // namespace

ScopedGLDriverOverride::ScopedGLDriverOverride(std::vector<std::string> hiddenExtensions, bool loaderFails)
    : previousHidden_(std::exchange(GetOverrides().hiddenExtensions, std::move(hiddenExtensions))),
      previousLoaderFails_(std::exchange(GetOverrides().loaderFails, loaderFails)) {}

ScopedGLDriverOverride::~ScopedGLDriverOverride() {
    GetOverrides().hiddenExtensions = std::move(previousHidden_);
    GetOverrides().loaderFails = previousLoaderFails_;
}

const std::vector<std::string>& GetHiddenGLExtensions() {
    return GetOverrides().hiddenExtensions;
}

bool DoesGLExtensionLoaderFail() {
    return GetOverrides().loaderFails;
}

}  // namespace kol::impl
