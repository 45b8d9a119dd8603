#pragma once

#include <string>
#include <vector>

#include "engine/core/io/DirectoryEnumerator.h"

namespace kol::impl {

// One entry of a folder as the system lists it.
struct FolderItem {
    std::string name;
    // True also for a symbolic link to a folder.
    bool isDirectory = false;
};

// Reads the entries of a folder (system path) other than "." and "..", sorted
// by name ignoring case and, among names that differ only in case, byte-wise,
// so that every machine lists a folder in the same order. Returns 0, or the
// error number when the folder cannot be read.
int ListFolder(const std::string& systemFolder, std::vector<FolderItem>& items);

// The entries of one folder, read when the enumerator is made.
class DirectoryEnumeratorWin32 : public DirectoryEnumerator {
public:
    // Throws when the folder cannot be read.
    explicit DirectoryEnumeratorWin32(std::string folder);

    bool Next(RefCounterPtr<DirectoryEntry>& entry) override;

private:
    const std::string folder_;
    std::vector<FolderItem> items_;
    size_t next_ = 0;
};

}  // namespace kol::impl
