#pragma once

#include <string>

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

// Installs the suffixes that XML lookups use; null restores the desktop answer
// ("_PC" and "_Windows"). The object must outlive its installation.
void SetKeyVariantSuffixes(const KeyVariantSuffixes* suffixes);
const KeyVariantSuffixes& GetKeyVariantSuffixes();

// The key with its first "{ff}" replaced by the suffix, and the key with that
// "{ff}" removed; false, with both outputs untouched, when the key has none.
bool ExpandFormFactorWildcard(const std::string& key, const std::string& suffix, std::string& withSuffix,
                              std::string& without);
// The key with every "{os}" replaced by the suffix; the search goes on after
// each inserted suffix.
std::string ExpandOperatingSystemWildcard(const std::string& key, const std::string& suffix);

}  // namespace kol
