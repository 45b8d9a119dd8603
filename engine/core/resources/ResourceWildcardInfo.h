#pragma once

#include <string>

#include "engine/core/resources/WildcardInfo.h"

namespace kol {

// The wildcards of resource paths for one language and platform, copied when
// the information is made: "{lng}" gives "_" and the language id (nothing for
// an empty id), "{os}" "_" and the operating system's name, "{ff}" "_" and the
// form factor's name.
class ResourceWildcardInfo : public WildcardInfo {
public:
    ResourceWildcardInfo(std::string languageId, int operatingSystem, int formFactor);

    bool Expand(const std::string& wildcard, std::string& out) const override;

private:
    const std::string languageId_;
    const int operatingSystem_;
    const int formFactor_;
};

}  // namespace kol
