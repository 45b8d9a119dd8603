/*
 * Holds one process-wide adapter description and set of added texture caps, which start as the
 * software rasterizer's description and no caps. Each ScopedAdapterOverride swaps its values in
 * and puts the earlier ones back when it dies, so overrides nest if they end in reverse order.
 */
#include "host/d3d8/TestHooks.h"

#include <utility>

namespace host::d3d8 {

namespace {

const char* const kDescription = "Software rasterizer";

struct Overrides {
    std::string description = kDescription;
    DWORD addedTextureCaps = 0;
};

Overrides& GetOverrides() {
    // A function-local static is built on first use, so callers that run during static
    // initialisation still see the defaults.
    static Overrides overrides;
    return overrides;
}

}  // namespace

ScopedAdapterOverride::ScopedAdapterOverride(std::string description, DWORD addedTextureCaps)
    : previousDescription_(std::exchange(GetOverrides().description, std::move(description))),
      previousCaps_(std::exchange(GetOverrides().addedTextureCaps, addedTextureCaps)) {}

ScopedAdapterOverride::~ScopedAdapterOverride() {
    GetOverrides().description = previousDescription_;
    GetOverrides().addedTextureCaps = previousCaps_;
}

std::string GetAdapterDescription() {
    return GetOverrides().description;
}

DWORD GetAddedTextureCaps() {
    return GetOverrides().addedTextureCaps;
}

}  // namespace host::d3d8
