#pragma once

#include <set>
#include <string>
#include <string_view>

namespace kol::impl {

// The extensions an OpenGL driver names in its space-separated extension string.
// Names are matched whole: "GL_EXT_texture_compression" is not found in
// "GL_EXT_texture_compression_s3tc".
class GLExtensionSet {
public:
    GLExtensionSet() = default;
    explicit GLExtensionSet(std::string_view extensions);

    bool Has(std::string_view name) const { return names_.find(name) != names_.end(); }

private:
    std::set<std::string, std::less<>> names_;
};

}  // namespace kol::impl
