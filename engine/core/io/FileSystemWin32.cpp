/*
 * Implements the file system with POSIX calls and the standard library. Each public call first
 * turns its path into the system form with ToSystemPath. Failures are reported through
 * ThrowPathError, ThrowMoveError or ThrowSaveError, which quote the path as the caller gave it.
 * FindExtension and RemoveDirectory both read folders through ListFolder, so they see entries in
 * the same sorted order. SaveFile combines MakeTemporaryPath, a FileStreamStdIO opened
 * exclusively, a rename and SyncFolderOf, so that the target holds either the old file or the
 * complete new one.
 */
#include "engine/core/io/FileSystemWin32.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/OsErrorText.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/DirectoryEnumeratorWin32.h"
#include "engine/core/io/FileStreamStdIO.h"

namespace kol {

FileSystem* FileSystem::GetInstance() {
    return impl::FileSystemWin32::GetInstance();
}

namespace impl {

namespace {

// "<what> "<path>".<os text>"
[[noreturn]] void ThrowPathError(const char* what, const std::string& path, int error) {
    std::ostringstream message;
    message << what << " \"" << path << "\"." << GetOsErrorText(error);
    ThrowException(message);
}

// "<what> from "<from>" to "<to>".<os text>"
[[noreturn]] void ThrowMoveError(const char* what, const std::string& from, const std::string& to,
                                 int error) {
    std::ostringstream message;
    message << what << " from \"" << from << "\""
            << " to \"" << to << "\"." << GetOsErrorText(error);
    ThrowException(message);
}

// "Error saving file "<path>". <detail>"
[[noreturn]] void ThrowSaveError(const std::string& path, const std::string& detail) {
    std::ostringstream message;
    message << "Error saving file \"" << path << "\". " << detail;
    ThrowException(message);
}

bool GetStatus(const std::string& systemPath, struct stat& status) {
    return stat(systemPath.c_str(), &status) == 0;
}

// The last component of a path, ignoring separators at its end.
std::string GetLastComponent(const std::string& systemPath) {
    // Example: for "a/b/", end falls on "b", the separator is at 1, and the result is "b"; a path
    // made only of separators gives an empty string.
    const size_t end = systemPath.find_last_not_of('/');
    if (end == std::string::npos) {
        return "";
    }
    const size_t separator = systemPath.rfind('/', end);
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    return systemPath.substr(start, end + 1 - start);
}

// The folder to list for a path: "." without a separator, "/" for a name at
// the root.
std::string GetListedFolder(const std::string& systemPath) {
    // Examples: "save" lists ".", "/save" lists "/", and "a/b" lists "a".
    const size_t separator = systemPath.rfind('/');
    if (separator == std::string::npos) {
        return ".";
    }
    return separator == 0 ? "/" : systemPath.substr(0, separator);
}

// A name the search "<base>.*" finds: the base itself, or the base followed
// by "." and more, ignoring case.
bool MatchesBaseName(const std::string& name, const std::string& lowerBase) {
    const std::string lowerName = ToLowerUtf8(name);
    // Example with the base "map": "Map" and "map.v2.bin" match, but "mapx.bin" does not, because
    // the character after the base must be ".".
    return lowerName == lowerBase || (lowerName.size() > lowerBase.size() &&
                                      lowerName.starts_with(lowerBase) && lowerName[lowerBase.size()] == '.');
}

bool IsMissing(int error) {
    // A path that runs through a file counts as missing, just as a path whose name is absent does.
    return error == ENOENT || error == ENOTDIR;
}

// A free name beside the file for its new content. The process number and a
// counter keep savers apart; a name left by an earlier crash is skipped.
std::string MakeTemporaryPath(const std::string& systemPath) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        std::ostringstream name;
        // Example: process 1234 saving "/d/save.dat" first tries "/d/save.dat.1234-0.tmp"; the
        // counter is shared across threads and goes up on every try.
        name << systemPath << "." << getpid() << "-" << counter++ << ".tmp";
        struct stat status {};
        if (lstat(name.str().c_str(), &status) != 0) {
            return name.str();
        }
    }
}

// Makes a finished rename durable; file systems that cannot sync a folder
// lose nothing by skipping it.
void SyncFolderOf(const std::string& systemPath) {
    const int folder = open(GetListedFolder(systemPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return;
    }
    fsync(folder);
    close(folder);
}

}  // namespace

std::string ToSystemPath(const std::string& path) {
    std::string systemPath = path;
    // Each backslash becomes exactly one "/", so both forms have the same length and indices;
    // CreateDirectories relies on this to cut both at the same index.
    std::replace(systemPath.begin(), systemPath.end(), '\\', '/');
    return systemPath;
}

int MoveWithoutReplacing(const std::string& from, const std::string& to) {
    struct stat status {};
    // lstat is used so that a link is moved as itself, not as what it leads to.
    if (lstat(from.c_str(), &status) != 0) {
        return errno;
    }
    if (!S_ISDIR(status.st_mode)) {
        // Linking fails on an existing name, so no file is ever replaced.
        if (link(from.c_str(), to.c_str()) != 0) {
            return errno;
        }
        return unlink(from.c_str()) == 0 ? 0 : errno;
    }
    // A folder cannot be hard-linked, so it is renamed instead, but only after checking that
    // nothing holds the target name, since rename would replace an empty folder of that name.
    if (lstat(to.c_str(), &status) == 0) {
        return EEXIST;
    }
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool FileSystemWin32::Exists(const std::string& path) {
    struct stat status {};
    // stat follows links, so a link that leads nowhere counts as missing.
    return GetStatus(ToSystemPath(path), status);
}

bool FileSystemWin32::IsDirectory(const std::string& path) {
    struct stat status {};
    if (!GetStatus(ToSystemPath(path), status)) {
        ThrowPathError("Error getting file or directory attributes", path, errno);
    }
    return S_ISDIR(status.st_mode);
}

bool FileSystemWin32::IsHidden(const std::string& path) {
    const std::string systemPath = ToSystemPath(path);
    struct stat status {};
    if (!GetStatus(systemPath, status)) {
        ThrowPathError("Error getting file or directory attributes", path, errno);
    }
    const std::string name = GetLastComponent(systemPath);
    // Example: ".config" is hidden, while "." and ".." are not, although both begin with a dot.
    return name.starts_with(".") && name != "." && name != "..";
}

std::string FileSystemWin32::FindExtension(const std::string& path, bool wantFiles, bool wantFolders) {
    // Asking for neither kind can match nothing, so the folder is not read at all.
    if (!wantFiles && !wantFolders) {
        return "";
    }
    const std::string systemPath = ToSystemPath(path);
    std::vector<FolderItem> items;
    if (ListFolder(GetListedFolder(systemPath), items) != 0) {
        return "";
    }
    // With no separator, rfind gives npos and npos + 1 wraps to 0, so the whole path becomes the
    // base.
    const std::string lowerBase = ToLowerUtf8(systemPath.substr(systemPath.rfind('/') + 1));
    // The list is sorted ignoring case, so the first match is the same on every machine.
    for (const FolderItem& item : items) {
        const bool wanted = item.isDirectory ? wantFolders : wantFiles;
        if (wanted && MatchesBaseName(item.name, lowerBase)) {
            std::string extension;
            SplitFileExtension(item.name, &extension, nullptr);
            return extension;
        }
    }
    return "";
}

RefCounterPtr<InputStream> FileSystemWin32::OpenInputStream(const std::string& path) {
    return MakeRef<FileStreamStdIO>("rb", ToSystemPath(path));
}

RefCounterPtr<OutputRandomAccessStream> FileSystemWin32::OpenOutputStream(const std::string& path,
                                                                          bool truncate) {
    // "ab" opens for appending, so every write lands at the end of the file whatever the current
    // position.
    return MakeRef<FileStreamStdIO>(truncate ? "wb" : "ab", ToSystemPath(path));
}

void FileSystemWin32::DeleteFile(const std::string& path) {
    // A missing file, or a folder part that is not a folder, is not an error.
    if (unlink(ToSystemPath(path).c_str()) != 0 && !IsMissing(errno)) {
        ThrowPathError("Error removing file", path, errno);
    }
}

void FileSystemWin32::CreateDirectories(const std::string& path) {
    const std::string systemPath = ToSystemPath(path);
    // The separator at the start of an absolute path ends no folder.
    for (size_t end = systemPath.find('/', 1); end != std::string::npos;
         end = systemPath.find('/', end + 1)) {
        // Example: for "a/b/c", this makes "a" and then "a/b", and the call below makes the whole
        // path; the caller's path, cut at the same index, names each step in an error message.
        CreateDirectory(path.substr(0, end), systemPath.substr(0, end));
    }
    CreateDirectory(path, systemPath);
}

void FileSystemWin32::CreateDirectory(const std::string& path, const std::string& systemPath) {
    struct stat status {};
    if (GetStatus(systemPath, status) || mkdir(systemPath.c_str(), 0777) == 0) {
        return;
    }
    const int error = errno;
    // Someone else may have made it in the meantime.
    if (error == EEXIST && GetStatus(systemPath, status) && S_ISDIR(status.st_mode)) {
        return;
    }
    ThrowPathError("Error creating directory", path, error);
}

void FileSystemWin32::RemoveDirectory(const std::string& path) {
    const std::string systemPath = ToSystemPath(path);
    struct stat status {};
    // lstat is used so that a link is seen as a link and not as its target.
    if (lstat(systemPath.c_str(), &status) != 0) {
        if (IsMissing(errno)) {
            return;
        }
        ThrowPathError("Error removing directory", path, errno);
    }
    if (S_ISLNK(status.st_mode)) {
        if (unlink(systemPath.c_str()) != 0) {
            ThrowPathError("Error removing directory", path, errno);
        }
        return;
    }
    {
        // The enumerator reads the whole folder when it is made, so removing entries during the
        // walk does not disturb it; the block releases the enumerator before rmdir runs.
        RefCounterPtr<DirectoryEnumerator> entries = OpenDirectoryEnumerator(path);
        RefCounterPtr<DirectoryEntry> entry;
        while (entries->Next(entry)) {
            // A link to a folder lists as a folder; the call removes the link.
            if (entry->IsDirectory()) {
                RemoveDirectory(entry->GetPath());
            } else {
                DeleteFile(entry->GetPath());
            }
        }
    }
    // This runs only after every entry is gone, because rmdir removes only an empty folder.
    if (rmdir(systemPath.c_str()) != 0) {
        ThrowPathError("Error removing directory", path, errno);
    }
}

RefCounterPtr<DirectoryEnumerator> FileSystemWin32::OpenDirectoryEnumerator(const std::string& folder) {
    return MakeRef<DirectoryEnumeratorWin32>(folder);
}

void FileSystemWin32::Move(const std::string& from, const std::string& to) {
    const std::string systemFrom = ToSystemPath(from);
    const std::string systemTo = ToSystemPath(to);
    // With RENAME_NOREPLACE, an existing target makes the call fail with EEXIST instead of being
    // replaced.
    if (renameat2(AT_FDCWD, systemFrom.c_str(), AT_FDCWD, systemTo.c_str(), RENAME_NOREPLACE) == 0) {
        return;
    }
    int error = errno;
    // EINVAL or ENOSYS means the kernel or the file system does not take the flag, so the same
    // move is done in steps instead.
    if (error == EINVAL || error == ENOSYS) {
        error = MoveWithoutReplacing(systemFrom, systemTo);
    }
    if (error != 0) {
        ThrowMoveError("Error moving file or directory", from, to, error);
    }
}

void FileSystemWin32::Copy(const std::string& from, const std::string& to, bool overwrite) {
    const auto options =
        overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
    std::error_code error;
    std::filesystem::copy_file(ToSystemPath(from), ToSystemPath(to), options, error);
    if (error) {
        ThrowMoveError("Error copying file", from, to, error.value());
    }
}

void FileSystemWin32::SaveFile(const std::string& path, const std::function<void(OutputStream&)>& write) {
    const std::string systemPath = ToSystemPath(path);
    const std::string temporaryPath = MakeTemporaryPath(systemPath);
    try {
        // "x" creates the file or fails; it never opens what is already there.
        RefCounterPtr<FileStreamStdIO> file = MakeRef<FileStreamStdIO>("wbx", temporaryPath);
        write(*file);
        file->Flush();
    } catch (const Exception& failure) {
        // The temporary file is removed on every failure; an Exception is thrown again with the
        // target's path, and anything else is rethrown unchanged.
        unlink(temporaryPath.c_str());
        ThrowSaveError(path, failure.GetMessage());
    } catch (...) {
        unlink(temporaryPath.c_str());
        throw;
    }
    // rename replaces the old file in one step, so a reader sees either the old content or the
    // new.
    if (rename(temporaryPath.c_str(), systemPath.c_str()) != 0) {
        const int error = errno;
        unlink(temporaryPath.c_str());
        ThrowSaveError(path, GetOsErrorText(error));
    }
    // This runs after the rename so that the new name reaches the disk as well.
    SyncFolderOf(systemPath);
}

}  // namespace impl
}  // namespace kol
