/*
 * Turns the three brace wildcards into path suffixes from the language and platform values fixed
 * when the object is made, and is the information that ApplyGraphicsSet hands to ExpandMacros.
 */
#include "engine/core/resources/ResourceWildcardInfo.h"

#include "engine/core/resources/PlatformSingleton.h"

namespace kol {

ResourceWildcardInfo::ResourceWildcardInfo(std::string languageId, int operatingSystem, int formFactor)
    : languageId_(std::move(languageId)), operatingSystem_(operatingSystem), formFactor_(formFactor) {}

bool ResourceWildcardInfo::Expand(const std::string& wildcard, std::string& out) const {
    if (wildcard == "{lng}") {
        // The id "fr" gives "_fr", while an empty id gives an empty suffix, not a lone "_".
        out = languageId_.empty() ? std::string() : "_" + languageId_;
        return true;
    }
    if (wildcard == "{os}") {
        out = "_" + PlatformSingleton::GetOperatingSystemName(operatingSystem_);
        return true;
    }
    if (wildcard == "{ff}") {
        out = "_" + PlatformSingleton::GetFormFactor(formFactor_).name;
        return true;
    }
    // Any other wildcard is not expanded, and out is left as it was.
    return false;
}

}  // namespace kol
