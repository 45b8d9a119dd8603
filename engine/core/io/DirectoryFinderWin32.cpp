#include "engine/core/io/DirectoryFinderWin32.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/FileSystem.h"

namespace kol::impl {

namespace {

std::string GetExecutablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string GetHomeFolder() {
    return GetEnvironment("HOME");
}

// An XDG base folder from its variable, which counts only when it holds an
// absolute path; else the home folder followed by the fallback.
std::string GetXdgBaseFolder(const char* variable, const char* fallbackBelowHome) {
    const std::string value = GetEnvironment(variable);
    if (!value.empty() && value.front() == '/') {
        return value;
    }
    const std::string home = GetHomeFolder();
    return home.empty() ? std::string() : home + fallbackBelowHome;
}

// The folder of a user-dirs line's value: "$HOME/..." or an absolute path in
// double quotes; empty for anything else.
std::string ReadUserFolderValue(const std::string& value, const std::string& home) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return "";
    }
    const std::string path = value.substr(1, value.size() - 2);
    if (path == "$HOME") {
        return home;
    }
    if (path.starts_with("$HOME/")) {
        return home + path.substr(5);
    }
    return path.starts_with("/") ? path : std::string();
}

// The folder that the user-dirs file (XDG_CONFIG_HOME, else ~/.config, then
// "user-dirs.dirs") names under the key, such as "XDG_PICTURES_DIR"; else the
// home folder, "/" and the fallback name. Empty without a home folder.
std::string GetXdgUserFolder(const char* key, const char* fallbackName) {
    const std::string home = GetHomeFolder();
    if (home.empty()) {
        return "";
    }
    std::string folder = home + "/" + fallbackName;
    std::ifstream dirs(GetXdgBaseFolder("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs");
    const std::string prefix = std::string(key) + "=";
    std::string line;
    // As in the shell that reads the file, the last valid line wins.
    while (std::getline(dirs, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string value = ReadUserFolderValue(line.substr(start + prefix.size()), home);
        if (!value.empty()) {
            folder = value;
        }
    }
    return folder;
}

}  // namespace

std::string DirectoryFinderWin32::GetApplicationName() {
    std::string fileName;
    SplitPathAtLastSeparator(GetExecutablePath(), &fileName, nullptr);
    std::string name;
    SplitFileExtension(fileName, nullptr, &name);
    return name;
}

std::string DirectoryFinderWin32::GetApplicationFolder() {
    std::string folder;
    SplitPathAtLastSeparator(GetExecutablePath(), nullptr, &folder);
    return folder;
}

std::string DirectoryFinderWin32::GetDefaultDataFolder() {
    return GetApplicationFolder();
}

std::string DirectoryFinderWin32::GetUserAppDataFolder() {
    return GetXdgBaseFolder("XDG_DATA_HOME", "/.local/share");
}

std::string DirectoryFinderWin32::GetUserStorageFolder() {
    return GetUserAppDataFolder();
}

std::string DirectoryFinderWin32::GetPicturesFolder() {
    return GetXdgUserFolder("XDG_PICTURES_DIR", "Pictures");
}

std::string DirectoryFinderWin32::GetTempFolder() {
    const std::string folder = ApplicationDataStorage::GetInstance()->GetLocation() + "/Temp";
    try {
        FileSystem::GetInstance()->CreateDirectories(folder);
    } catch (const Exception&) {
        // The caller finds out when it writes there; the failure is logged.
    }
    return folder;
}

std::string DirectoryFinderWin32::GetDesktopFolder() {
    return GetXdgUserFolder("XDG_DESKTOP_DIR", "Desktop");
}

std::string DirectoryFinderWin32::GetDocumentsFolder() {
    return GetXdgUserFolder("XDG_DOCUMENTS_DIR", "Documents");
}

}  // namespace kol::impl
