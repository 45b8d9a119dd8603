#pragma once

#include <string>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/io/DirectoryFinderWin32.h"
#include "engine/core/io/FileSystem.h"

namespace kol::impl {

// The desktop file system, a framework singleton.
class FileSystemWin32 : public FrameworkSingleton, public FileSystem {
public:
    static FileSystemWin32* GetInstance() { return GetFrameworkSingleton<FileSystemWin32>(); }

    bool Exists(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    bool IsHidden(const std::string& path) override;
    std::string FindExtension(const std::string& path, bool wantFiles, bool wantFolders) override;
    RefCounterPtr<InputStream> OpenInputStream(const std::string& path) override;
    RefCounterPtr<OutputRandomAccessStream> OpenOutputStream(const std::string& path, bool truncate) override;
    void DeleteFile(const std::string& path) override;
    void CreateDirectories(const std::string& path) override;
    void RemoveDirectory(const std::string& path) override;
    RefCounterPtr<DirectoryEnumerator> OpenDirectoryEnumerator(const std::string& folder) override;
    void Move(const std::string& from, const std::string& to) override;
    DirectoryFinder& GetDirectoryFinder() override { return directoryFinder_; }
    void Copy(const std::string& from, const std::string& to, bool overwrite) override;
    void SaveFile(const std::string& path, const std::function<void(OutputStream&)>& write) override;

private:
    void CreateDirectory(const std::string& path, const std::string& systemPath);

    DirectoryFinderWin32 directoryFinder_;
};

// The path as the system takes it: every backslash becomes "/".
std::string ToSystemPath(const std::string& path);

// Moves a file or folder unless the target exists, for file systems that
// cannot rename without replacing: a file is linked under the new name and
// then unlinked, a folder is renamed after a check. Returns 0 or the error
// number.
int MoveWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace kol::impl
