#pragma once

#include "engine/core/base/FrameworkSingleton.h"

namespace kol::impl {

// libcurl's global state: initialised by the first upload transfer, cleaned
// up with the framework singletons.
class CurlLibrary : public FrameworkSingleton {
public:
    // Throws kol::Exception "Error initializing curl library. Error: ..." when
    // libcurl cannot start.
    static CurlLibrary* GetInstance() { return GetFrameworkSingleton<CurlLibrary>(); }

    CurlLibrary();
    ~CurlLibrary() override;
};

}  // namespace kol::impl
