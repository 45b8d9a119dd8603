#pragma once

#include <filesystem>
#include <optional>

namespace host::win {

// True when the path is a folder (not a link to one) that belongs to this user
// and that nobody else may enter, read or write.
bool IsPrivateFolder(const std::filesystem::path& folder);

// The folder for the single-instance lock files and sockets: $XDG_RUNTIME_DIR when it
// is a private folder of this user; otherwise "kol-runtime" in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache), made with mode 0700 when missing. None when
// neither can be had (a fallback folder that belongs to someone else is never used).
std::optional<std::filesystem::path> FindPrivateRuntimeFolder();

}  // namespace host::win
