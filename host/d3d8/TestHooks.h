#pragma once

#include <string>

#include "host/d3d8/Types.h"

namespace host::d3d8 {

// What tests change about the adapters while one of these lives: the description
// (the engine looks for quirks of some adapter families in it) and texture
// capability bits added to the caps (such as D3DPTEXTURECAPS_POW2 for a device that
// takes only powers of two). Not for use from more than one thread.
class ScopedAdapterOverride {
public:
    ScopedAdapterOverride(std::string description, DWORD addedTextureCaps);
    ScopedAdapterOverride(const ScopedAdapterOverride&) = delete;
    ScopedAdapterOverride& operator=(const ScopedAdapterOverride&) = delete;
    ~ScopedAdapterOverride();

private:
    std::string previousDescription_;
    DWORD previousCaps_;
};

// The adapter description and the added texture capabilities now in force.
std::string GetAdapterDescription();
DWORD GetAddedTextureCaps();

}  // namespace host::d3d8
