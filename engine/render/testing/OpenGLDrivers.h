#pragma once

#include <dlfcn.h>
#include <link.h>

#include <string>

namespace kol::testing {

// Mesa keeps some state of a display until the process ends. Its driver is
// kept loaded to the end, so that the leak checker can name it (the
// suppressions of host/win) rather than report unnamed addresses.
inline void KeepOpenGLDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("libGLX_mesa") != std::string::npos ||
                name.find("libgallium") != std::string::npos) {
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace kol::testing
