#pragma once

#include <functional>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/DirectoryEnumerator.h"
#include "engine/core/io/DirectoryFinder.h"
#include "engine/core/io/Stream.h"

namespace kol {

// The engine's only way to the disk. Paths are UTF-8; "/" and the backslash
// both separate folders. Failures throw kol::Exception with the path and the
// system's error text.
class FileSystem {
public:
    // The process-wide file system; created on first use.
    static FileSystem* GetInstance();

    // True when a file or folder of that name exists.
    virtual bool Exists(const std::string& path) = 0;
    // Both throw for a missing path.
    virtual bool IsDirectory(const std::string& path) = 0;
    // True for a name beginning with ".".
    virtual bool IsHidden(const std::string& path) = 0;
    // The extension of the first entry named like the path's last component,
    // alone or followed by "." and more, that is of a wanted kind; entries are
    // taken in sorted order of their names, ignoring case. Empty when none
    // matches or the folder cannot be read.
    virtual std::string FindExtension(const std::string& path, bool wantFiles, bool wantFolders) = 0;
    virtual RefCounterPtr<InputStream> OpenInputStream(const std::string& path) = 0;
    // Truncates or creates the file, or appends to it.
    virtual RefCounterPtr<OutputRandomAccessStream> OpenOutputStream(const std::string& path,
                                                                     bool truncate) = 0;
    // A missing file is no error.
    virtual void DeleteFile(const std::string& path) = 0;
    // Creates every missing folder along the path.
    virtual void CreateDirectories(const std::string& path) = 0;
    // Removes the folder with everything in it; a missing folder is no error.
    // A symbolic link is removed itself and never followed.
    virtual void RemoveDirectory(const std::string& path) = 0;
    virtual RefCounterPtr<DirectoryEnumerator> OpenDirectoryEnumerator(const std::string& folder) = 0;
    // Moves a file or folder; an existing target is never replaced.
    virtual void Move(const std::string& from, const std::string& to) = 0;
    virtual DirectoryFinder& GetDirectoryFinder() = 0;
    // Copies a file; an existing target is replaced only when asked to.
    virtual void Copy(const std::string& from, const std::string& to, bool overwrite) = 0;
    // Writes a whole file so that a failure never leaves a half-written file in
    // its place: the writer fills a temporary file in the same folder, which is
    // flushed to disk and then renamed over the old file. On failure the old
    // file stays as it was and the failure is thrown (and so logged).
    virtual void SaveFile(const std::string& path, const std::function<void(OutputStream&)>& write) = 0;

protected:
    // The singleton that implements the interface owns its destruction.
    ~FileSystem() = default;
};

}  // namespace kol
