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
    void Remove(std::string_view name) {
        if (const auto found = names_.find(name); found != names_.end()) {
            names_.erase(found);
        }
    }

private:
    std::set<std::string, std::less<>> names_;
};

}  // namespace kol::impl
