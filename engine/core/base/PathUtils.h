#pragma once

#include <string>
#include <string_view>

namespace kol {

// File paths (UTF-8), with "/" or the backslash as separator.

// Position of the last character of the text that is in the set; -1 when none
// (also for an empty text or set).
int FindLastOf(std::string_view text, std::string_view characters);
// Splits at the last "/" or backslash. Without one the folder is empty and the
// name is the whole path. Either output may be null.
void SplitPathAtLastSeparator(const std::string& path, std::string* name, std::string* folder);
// Splits at the last "." (the extension excludes it). Without one the base is
// the whole name and the extension is empty. Either output may be null.
void SplitFileExtension(const std::string& name, std::string* extension, std::string* base);
// True when the last ".", "/" or backslash of the path is a ".", so that its
// last component carries an extension.
bool HasFileExtension(std::string_view path);
// True for a path of two characters or more that begins with two backslashes
// or with "//", or whose second character is ":" (a drive letter).
bool IsAbsolutePath(std::string_view path);

// Element paths: names joined with "/", as in settings keys and object lookups.

// The first component; the whole text when it has no "/".
std::string GetPathHead(const std::string& path);
// What follows the first "/"; empty when there is none.
std::string GetPathTail(const std::string& path);
// The last count components; the whole text when it has fewer.
std::string GetPathLastComponents(const std::string& path, int count);
// True when the path ends with the components of the name path, compared
// whole ("a/b/c" ends with "b/c", not with "/c" or "x/b/c").
bool PathEndsWith(const std::string& path, const std::string& namePath);

}  // namespace kol
