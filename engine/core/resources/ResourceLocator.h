#pragma once

#include <compare>
#include <string>

#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/WildcardInfo.h"

namespace kol {

// The name of a resource inside the data folder or a data package, such as
// xml/project.xml or gfx/common/panel.png, with "/" as the only separator.
// A locator is checked when it is made, so every consumer may split it without
// further tests, and it is compared by its lower-case key, so that one
// resource named with different letter case is found once.
class ResourceLocator {
public:
    // Where the text comes from. A name read from data must stay inside the
    // data root; only the program itself may name a file by an absolute path.
    enum class Origin { Data, Program };

    // Throws "Specified resource locator string has bad format "<path>"." when
    // the text breaks the form rules, or is absolute and comes from data.
    explicit ResourceLocator(std::string path, Origin origin = Origin::Data);

    const std::string& GetPath() const { return path_; }
    const std::string& GetKey() const { return key_; }
    bool IsAbsolute() const { return absolute_; }

    // The first folder, which names the data package; empty for an absolute
    // locator.
    std::string GetPackageName() const;
    // The rest of the path after the first folder, which names the record in
    // the package; the whole path for an absolute locator.
    std::string GetRecordName() const;

    // The form rules: not empty; no backslash; no "/" at the end; then either
    // an absolute path, or a relative path of at least one folder and a name
    // whose components are neither empty nor "." nor "..", and neither begin
    // nor end with a space.
    static bool IsValidForm(const std::string& path);

    // The locator as it is opened: its brace spans expanded through the
    // wildcard information, then the graphics set's source folder inserted
    // after a leading "gfx" folder (gfx/a.png becomes gfx/hd/a.png, and
    // gfx_packed/a.png gfx_packed/hd/a.png), or the "x" dropped from a leading
    // "xgfx" folder, which names the plain gfx folder outside any set.
    static ResourceLocator ApplyGraphicsSet(const ResourceLocator& locator, const GraphicsSet& set,
                                            const WildcardInfo& wildcards);

    // Ordered by the keys' bytes, unsigned; a key orders before its extensions.
    friend std::strong_ordering operator<=>(const ResourceLocator& a, const ResourceLocator& b) {
        return a.key_ <=> b.key_;
    }
    friend bool operator==(const ResourceLocator& a, const ResourceLocator& b) { return a.key_ == b.key_; }

private:
    void Parse(Origin origin);

    std::string path_;
    std::string key_;
    bool absolute_ = false;
};

}  // namespace kol
