#include "engine/ui/TextLookup.h"

#include "engine/core/base/PathUtils.h"
#include "engine/core/resources/ResourceLoader.h"

namespace kol {

std::string GetTextByQualifiedId(const std::string& qualifiedId, bool* found) {
    return GetSectionText(GetPathHead(qualifiedId), GetPathTail(qualifiedId), found);
}

}  // namespace kol
