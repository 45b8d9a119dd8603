/*
 * Splits a qualified id at its first path segment to look up a section's text, and places a
 * settings text id in the section of the settings path's document.
 */
#include "engine/ui/TextLookup.h"

#include "engine/core/base/PathUtils.h"
#include "engine/core/resources/ResourceLoader.h"

namespace kol {

std::string GetTextByQualifiedId(const std::string& qualifiedId, bool* found) {
    return GetSectionText(GetPathHead(qualifiedId), GetPathTail(qualifiedId), found);
}

std::string QualifyTextId(const std::string& settingsPath, const std::string& id) {
    if (id.starts_with("framework/")) {
        return id;
    }
    return GetPathHead(settingsPath) + "/" + id;
}

}  // namespace kol
