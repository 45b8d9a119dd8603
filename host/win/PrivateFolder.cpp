/*
 * Finds a folder that only the effective user can use, for runtime files. It tries
 * $XDG_RUNTIME_DIR first, and that folder is only checked, never made or changed. Otherwise it
 * builds a path in the cache folder and makes each missing level. The last level is then checked
 * with lstat and tightened. An environment value counts only when it starts with '/', so an unset,
 * empty or relative value falls through to the next choice.
 */
#include "host/win/PrivateFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/core/base/Log.h"

namespace host::win {

namespace {

constexpr const char* kFallbackFolderName = "kol-runtime";

std::optional<std::filesystem::path> GetAbsoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    // An empty value has '\0' as its first byte, so it is rejected just like a relative one.
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> GetHomeFolder() {
    if (auto home = GetAbsoluteEnvironmentPath("HOME")) {
        return home;
    }
    // This asks for the passwd entry of the effective uid, the same id that the ownership checks
    // use.
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(entry->pw_dir);
}

std::optional<std::filesystem::path> GetCacheFolder() {
    if (auto cache = GetAbsoluteEnvironmentPath("XDG_CACHE_HOME")) {
        return cache;
    }
    if (auto home = GetHomeFolder()) {
        return *home / ".cache";
    }
    return std::nullopt;
}

// Makes every missing level with mode 0700.
bool MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path level;
    // The first part of an absolute path is "/", so the path is built up from the root. Levels
    // that already exist give EEXIST and are passed over.
    for (const auto& part : folder) {
        level /= part;
        if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// The fallback folder may have been made by us with looser bits (an old umask); a folder
// of ours is tightened, anything else is refused.
bool MakeFolderPrivate(const std::filesystem::path& folder) {
    struct stat status {};
    // lstat does not follow a symlink, so a link to a folder fails S_ISDIR here.
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
        return false;
    }
    // chmod runs only when a group or other bit is set. The check after it confirms the result.
    if ((status.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
        return false;
    }
    return IsPrivateFolder(folder);
}

}  // namespace

bool IsPrivateFolder(const std::filesystem::path& folder) {
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0) {
        return false;
    }
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

std::optional<std::filesystem::path> FindPrivateRuntimeFolder() {
    if (auto runtime = GetAbsoluteEnvironmentPath("XDG_RUNTIME_DIR"); runtime && IsPrivateFolder(*runtime)) {
        return runtime;
    }
    const auto cache = GetCacheFolder();
    if (!cache) {
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "No private runtime folder: neither XDG_RUNTIME_DIR nor a home folder.";
        return std::nullopt;
    }
    const std::filesystem::path folder = *cache / kFallbackFolderName;
    // MakeFolderPrivate runs only after every level was made or already existed.
    if (!MakeFolders(folder) || !MakeFolderPrivate(folder)) {
        kol::GetDebugLog(kol::LogSeverityWarning) << "No private runtime folder: \"" << folder.string()
                                                  << "\" cannot be made private to this user.";
        return std::nullopt;
    }
    return folder;
}

}  // namespace host::win
