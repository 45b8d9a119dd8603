#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"

namespace kol {

// One entry of a listed folder.
class DirectoryEntry : public RefCounter {
public:
    DirectoryEntry(bool isDirectory, bool isHidden, std::string name, std::string path)
        : isDirectory_(isDirectory), isHidden_(isHidden), name_(std::move(name)), path_(std::move(path)) {}

    bool IsDirectory() const { return isDirectory_; }
    bool IsHidden() const { return isHidden_; }
    // The entry's own name.
    const std::string& GetName() const { return name_; }
    // The listed folder, "/" and the name.
    const std::string& GetPath() const { return path_; }

private:
    const bool isDirectory_;
    const bool isHidden_;
    const std::string name_;
    const std::string path_;
};

}  // namespace kol
