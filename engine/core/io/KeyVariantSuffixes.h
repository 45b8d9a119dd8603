#pragma once

#include <string>

#include "engine/core/base/Hook.h"

namespace kol {

// What the wildcards of XML keys stand for on the running platform: "{ff}" the
// form factor's suffix, "{os}" an underscore and the operating system's name.
class KeyVariantSuffixes {
public:
    virtual ~KeyVariantSuffixes() = default;
    // "_PC", "_M1" or "_M2".
    virtual std::string GetFormFactorSuffix() const = 0;
    // "_Windows", "_MacOS", "_iOS" or "_Android".
    virtual std::string GetOperatingSystemSuffix() const = 0;
};

// The suffixes that XML lookups use. The platform singleton installs the
// detected platform's; the null answer is the desktop's ("_PC" and "_Windows").
Hook<const KeyVariantSuffixes>& GetKeyVariantSuffixesHook();
const KeyVariantSuffixes& GetKeyVariantSuffixes();

// The key with its first "{ff}" replaced by the suffix, and the key with that
// "{ff}" removed; false, with both outputs untouched, when the key has none.
bool ExpandFormFactorWildcard(const std::string& key, const std::string& suffix, std::string& withSuffix,
                              std::string& without);
// The key with every "{os}" replaced by the suffix; the search goes on after
// each inserted suffix.
std::string ExpandOperatingSystemWildcard(const std::string& key, const std::string& suffix);

}  // namespace kol
