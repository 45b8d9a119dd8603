/*
 * Checks resource names when they are made and splits them for lookup. The constructor runs Parse,
 * which accepts a text only when IsValidForm passes and, if the text is absolute, only when the
 * program names it; it then stores the lower-case key used by the comparisons. GetPackageName and
 * GetRecordName cut a relative path at its first "/". ApplyGraphicsSet rewrites a locator's text
 * and builds a new locator from it, so the result is checked again and can throw.
 */
#include "engine/core/resources/ResourceLocator.h"

#include <sstream>
#include <string_view>

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"

namespace kol {

namespace {

// "common" passes; "common " and " common" fail on the space test; "", "." and ".." fail outright.
bool IsValidComponent(std::string_view component) {
    return !component.empty() && component.front() != ' ' && component.back() != ' ' && component != "." &&
           component != "..";
}

bool AreValidComponents(std::string_view path) {
    size_t start = 0;
    // Each "/" ends one component: "gfx/common/panel.png" checks "gfx" and "common" here, and
    // "panel.png" after the loop; "gfx//a.png" fails on the empty middle component.
    for (size_t separator = path.find('/'); separator != std::string_view::npos;
         separator = path.find('/', start)) {
        if (!IsValidComponent(path.substr(start, separator - start))) {
            return false;
        }
        start = separator + 1;
    }
    return IsValidComponent(path.substr(start));
}

[[noreturn]] void ThrowBadFormat(const std::string& path) {
    std::ostringstream message;
    message << "Specified resource locator string has bad format \"" << path << "\".";
    ThrowException(message);
}

}  // namespace

ResourceLocator::ResourceLocator(std::string path, Origin origin) : path_(std::move(path)) {
    Parse(origin);
}

void ResourceLocator::Parse(Origin origin) {
    const bool absolute = IsAbsolutePath(path_);
    // A data text such as "/etc/x" is refused even though its form is valid.
    if (!IsValidForm(path_) || (absolute && origin == Origin::Data)) {
        ThrowBadFormat(path_);
    }
    absolute_ = absolute;
    key_ = ToLowerUtf8(path_);
}

std::string ResourceLocator::GetPackageName() const {
    const size_t separator = path_.find('/');
    // After Parse a relative locator always holds a "/", so it splits as "xml/project.xml" into
    // package "xml" and record "project.xml".
    if (absolute_ || separator == std::string::npos) {
        return "";
    }
    return path_.substr(0, separator);
}

std::string ResourceLocator::GetRecordName() const {
    const size_t separator = path_.find('/');
    if (absolute_ || separator == std::string::npos) {
        return path_;
    }
    return path_.substr(separator + 1);
}

bool ResourceLocator::IsValidForm(const std::string& path) {
    if (path.empty() || path.find('\\') != std::string::npos || path.back() == '/') {
        return false;
    }
    if (IsAbsolutePath(path)) {
        return true;
    }
    // "panel.png" fails for having no folder, and a leading "/" that IsAbsolutePath did not accept
    // fails too.
    if (path.front() == '/' || path.find('/') == std::string::npos) {
        return false;
    }
    return AreValidComponents(path);
}

ResourceLocator ResourceLocator::ApplyGraphicsSet(const ResourceLocator& locator, const GraphicsSet& set,
                                                  const WildcardInfo& wildcards) {
    std::string text = locator.path_;
    ExpandMacros(text, wildcards);
    const size_t separator = text.find('/');
    // The test is only on the prefix, so any first folder starting with "gfx" gets the set's
    // folder after its first "/".
    if (text.starts_with("gfx") && separator != std::string::npos) {
        // Without a source folder (the empty set) the path stays as it is;
        // inserting nothing would leave an empty component.
        if (!set.source.empty()) {
            text.insert(separator + 1, set.source + "/");
        }
    } else if (text.starts_with("xgfx")) {
        // "xgfx/a.png" becomes "gfx/a.png" and gets no set folder.
        text.erase(0, 1);
    }
    // The expansion never turns a name from data into an absolute path.
    return ResourceLocator(std::move(text), locator.absolute_ ? Origin::Program : Origin::Data);
}

}  // namespace kol
