/*
 * Splits and tests file paths and "/"-joined element paths with plain string searches; FindLastOf
 * backs the separator, extension and extension-presence tests.
 */
#include "engine/core/base/PathUtils.h"

#include <algorithm>

namespace kol {

int FindLastOf(std::string_view text, std::string_view characters) {
    const size_t found = text.find_last_of(characters);
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

void SplitPathAtLastSeparator(const std::string& path, std::string* name, std::string* folder) {
    // For "a/b\\c.txt" the separator is at 3, giving name "c.txt" and folder "a/b"; at -1,
    // substr(0) gives the whole path as the name.
    const int separator = FindLastOf(path, "/\\");
    if (name != nullptr) {
        *name = path.substr(separator + 1);
    }
    if (folder != nullptr) {
        *folder = separator < 0 ? std::string() : path.substr(0, separator);
    }
}

void SplitFileExtension(const std::string& name, std::string* extension, std::string* base) {
    const int dot = FindLastOf(name, ".");
    if (extension != nullptr) {
        *extension = dot < 0 ? std::string() : name.substr(dot + 1);
    }
    if (base != nullptr) {
        *base = dot < 0 ? name : name.substr(0, dot);
    }
}

bool HasFileExtension(std::string_view path) {
    // "dir.v2/file" ends on "/" and gives false; "a/b.txt" ends on "." and gives true.
    const int last = FindLastOf(path, "./\\");
    return last >= 0 && path[last] == '.';
}

bool IsAbsolutePath(std::string_view path) {
    if (path.size() < 2) {
        return false;
    }
    return path.starts_with("\\\\") || path.starts_with("//") || path[1] == ':';
}

std::string GetPathHead(const std::string& path) {
    // With no "/", find returns npos and substr takes the whole text.
    return path.substr(0, path.find('/'));
}

std::string GetPathTail(const std::string& path) {
    const size_t separator = path.find('/');
    return separator == std::string::npos ? std::string() : path.substr(separator + 1);
}

std::string GetPathLastComponents(const std::string& path, int count) {
    if (count <= 0) {
        return std::string();
    }
    size_t start = path.size();
    for (int i = 0; i < count; ++i) {
        // The start==0 guard keeps start - 1 from wrapping. For "a/b/c" with count 2, start goes
        // 5, 3, 1 and the result is "b/c"; for "/a" it reaches 0 and returns the whole path.
        const size_t separator = start == 0 ? std::string::npos : path.rfind('/', start - 1);
        if (separator == std::string::npos) {
            return path;
        }
        start = separator;
    }
    return path.substr(start + 1);
}

bool PathEndsWith(const std::string& path, const std::string& namePath) {
    // A name path with n slashes has n + 1 components, so "b/c" compares the last two.
    const auto separators = std::count(namePath.begin(), namePath.end(), '/');
    return GetPathLastComponents(path, static_cast<int>(separators) + 1) == namePath;
}

}  // namespace kol
