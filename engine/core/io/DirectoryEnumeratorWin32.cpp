/*
 * Lists a folder once, up front, and then hands out its entries one at a time. ListFolder reads
 * every name through opendir and readdir, drops "." and "..", works out which entries are folders,
 * and sorts the result so that the order does not depend on the machine. The enumerator's
 * constructor calls it with the system form of its path and throws with the system's error text
 * when it fails. Next then walks the stored list by index and builds each entry's path from the
 * folder as given, "/" and the name.
 */
#include "engine/core/io/DirectoryEnumeratorWin32.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/OsErrorText.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/FileSystemWin32.h"

namespace kol::impl {

namespace {

bool IsDotEntry(const char* name) {
    return std::string_view(name) == "." || std::string_view(name) == "..";
}

// The entry type when the folder tells it; links and unknown types are asked
// for what they lead to.
bool IsDirectoryEntry(DIR* folder, const dirent& entry) {
    // The folder's own type is used when it gives one, with no further system call.
    if (entry.d_type == DT_DIR) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    // Flag 0 makes fstatat follow a link, so a link to a folder counts as a folder; a link that
    // leads nowhere fails the call and counts as no folder.
    struct stat status {};
    return fstatat(dirfd(folder), entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

void SortIgnoringCase(std::vector<FolderItem>& items) {
    std::vector<std::pair<std::string, FolderItem>> keyed;
    keyed.reserve(items.size());
    for (FolderItem& item : items) {
        // Each key is lowered once here rather than again in every comparison.
        keyed.emplace_back(ToLowerUtf8(item.name), std::move(item));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // For "B" and "b" the keys are equal, so the names decide byte-wise and "B" comes first.
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    items.clear();
    for (auto& [key, item] : keyed) {
        items.push_back(std::move(item));
    }
}

}  // namespace

int ListFolder(const std::string& systemFolder, std::vector<FolderItem>& items) {
    items.clear();
    DIR* folder = opendir(systemFolder.c_str());
    if (folder == nullptr) {
        return errno;
    }
    int error = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared before each
        // call, tells them apart.
        errno = 0;
        const dirent* entry = readdir(folder);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        if (!IsDotEntry(entry->d_name)) {
            items.push_back({entry->d_name, IsDirectoryEntry(folder, *entry)});
        }
    }
    closedir(folder);
    if (error != 0) {
        // A partly read folder gives no list, only the error.
        items.clear();
        return error;
    }
    SortIgnoringCase(items);
    return 0;
}

DirectoryEnumeratorWin32::DirectoryEnumeratorWin32(std::string folder) : folder_(std::move(folder)) {
    const int error = ListFolder(ToSystemPath(folder_), items_);
    if (error != 0) {
        std::ostringstream message;
        message << "Error enumerating directory"
                << " \"" << folder_ << "\"." << GetOsErrorText(error);
        ThrowException(message);
    }
}

bool DirectoryEnumeratorWin32::Next(RefCounterPtr<DirectoryEntry>& entry) {
    if (next_ == items_.size()) {
        return false;
    }
    const FolderItem& item = items_[next_++];
    const bool hidden = item.name.front() == '.';
    entry = MakeRef<DirectoryEntry>(item.isDirectory, hidden, item.name, folder_ + "/" + item.name);
    return true;
}

}  // namespace kol::impl
