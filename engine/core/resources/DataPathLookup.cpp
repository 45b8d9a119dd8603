/*
 * Resolves a "/"-separated relative path below a folder one component at a time, passing each
 * found entry's path into the next lookup. FindEntry tries the exact spelling first and only then
 * scans the folder's entries, comparing lowered names. FindDataPath stops with an empty result at
 * the first rejected or unmatched component.
 */
#include "engine/core/resources/DataPathLookup.h"

#include "engine/core/base/StringUtils.h"
#include "engine/core/io/FileSystem.h"

namespace kol::impl {

namespace {

// A backslash is refused as well, so no component can carry a path of its own.
bool IsPlainComponent(const std::string& component) {
    return !component.empty() && component != "." && component != ".." &&
           component.find('\\') == std::string::npos;
}

// The entry of the folder named like the component, or empty.
std::string FindEntry(const std::string& folder, const std::string& component, bool wantFolder) {
    FileSystem& fileSystem = *FileSystem::GetInstance();
    const std::string exact = folder + "/" + component;
    if (fileSystem.Exists(exact) && (!wantFolder || fileSystem.IsDirectory(exact))) {
        return exact;
    }
    // A missing folder has no entries to scan, so the case-insensitive search is skipped.
    if (!fileSystem.Exists(folder)) {
        return "";
    }
    // The wanted name is lowered once outside the loop, and each entry's name is lowered as it is
    // compared, so "Gfx" and "GFX" match.
    const std::string wanted = ToLowerUtf8(component);
    RefCounterPtr<DirectoryEnumerator> entries = fileSystem.OpenDirectoryEnumerator(folder);
    RefCounterPtr<DirectoryEntry> entry;
    // The first matching entry in the enumerator's order wins.
    while (entries->Next(entry)) {
        if ((!wantFolder || entry->IsDirectory()) && ToLowerUtf8(entry->GetName()) == wanted) {
            return entry->GetPath();
        }
    }
    return "";
}

}  // namespace

std::string FindDataPath(const std::string& folder, const std::string& relativePath) {
    std::string path = folder;
    size_t start = 0;
    for (;;) {
        const size_t separator = relativePath.find('/', start);
        // For "gfx/Title.png", "gfx" is looked up as a folder and "Title.png" as either kind; a
        // trailing "/" leaves an empty last component, which IsPlainComponent rejects.
        const bool last = separator == std::string::npos;
        const std::string component =
            relativePath.substr(start, last ? std::string::npos : separator - start);
        if (!IsPlainComponent(component)) {
            return "";
        }
        // Later components are looked up under the found entry's path, which carries its real
        // spelling.
        path = FindEntry(path, component, !last);
        if (path.empty() || last) {
            return path;
        }
        start = separator + 1;
    }
}

}  // namespace kol::impl
