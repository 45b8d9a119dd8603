/*
 * Serves the particle library's file needs through the engine's file system. The temporary folder
 * is made once, remembered, and removed with its contents when the object is destroyed.
 */
#include "engine/media/MP_Platform.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/io/FileSystem.h"

namespace kol {

MP_Platform_WRAP::~MP_Platform_WRAP() {
    if (!folder_.empty()) {
        // The error_code overload keeps the destructor from throwing; removal failures are
        // ignored.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string MP_Platform_WRAP::GetTemporaryFolder() {
    if (!folder_.empty()) {
        return folder_;
    }
    std::string pattern;
    try {
        // mkdtemp rewrites the trailing six X characters in place, so the pattern must end with
        // them in a writable buffer.
        pattern = FileSystem::GetInstance()->GetDirectoryFinder().GetTempFolder() + "/particles-XXXXXX";
    } catch (const Exception&) {
        // An empty result is not remembered, so the next call tries again.
        return {};
    }
    if (mkdtemp(pattern.data()) == nullptr) {
        GetDebugLog(LogSeverityError) << "Cannot create a private folder for particle states: " << pattern
                                      << ": " << std::strerror(errno);
        return {};
    }
    folder_ = pattern;
    return folder_;
}

void MP_Platform_WRAP::DeleteFile(const std::string& name) {
    try {
        FileSystem::GetInstance()->DeleteFile(name);
    } catch (const Exception&) {
    }
}

bool MP_Platform_WRAP::FileExists(const std::string& name) {
    return FileSystem::GetInstance()->Exists(name);
}

}  // namespace kol
