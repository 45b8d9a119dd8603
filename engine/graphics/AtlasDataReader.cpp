/*
 * Reads the packed-image index document into a map from each image's source name to its atlas name
 * and rectangle text, then answers lookups by putting the atlas name under the index's folder.
 * TAtlasLoader builds one reader from the index path of the current graphics set. LoadIndex turns
 * every failure to read the index into an empty reader, so lookups then simply find nothing.
 */
#include "engine/graphics/AtlasDataReader.h"

#include "engine/core/base/Exception.h"
#include "engine/core/io/XmlNode.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/core/resources/XmlResourceCache.h"

namespace kol::impl {

namespace {

// False for a missing or unreadable index (its error is logged).
bool LoadIndex(const std::string& path, RefCounterPtr<XmlNode>& root) {
    // Checked before a locator is built, so an ill-formed path gives false without one.
    if (!ResourceLocator::IsValidForm(path)) {
        return false;
    }
    try {
        return ResourceLoader::GetInstance()->GetXmlResourceCache()->TryLoadDocument(ResourceLocator(path),
                                                                                     root);
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

AtlasDataReader::AtlasDataReader(const std::string& indexPath) {
    // For "a/b/quads" the folder is "a/b"; a path without a slash gives an empty folder, and
    // FindImage then returns "/" plus the atlas name.
    const size_t slash = indexPath.rfind('/');
    folder_ = slash == std::string::npos ? std::string() : indexPath.substr(0, slash);
    RefCounterPtr<XmlNode> root;
    if (!LoadIndex(indexPath, root)) {
        return;
    }
    for (RefCounterPtr<XmlNode> node = root->GetFirstChildElement(); node;
         node = node->GetNextSiblingElement()) {
        // Elements with any other name are ignored.
        if (node->GetName() != "Image") {
            continue;
        }
        const std::string source = node->GetString("Source");
        Entry entry{node->GetString("Atlas"), node->GetString("PackedRects")};
        if (source.empty() || entry.atlas.empty() || entry.packedRects.empty()) {
            continue;
        }
        // A later element with the same Source overwrites the earlier one.
        images_.insert_or_assign(source, std::move(entry));
    }
}

bool AtlasDataReader::FindImage(const std::string& source, std::string* atlasPath,
                                std::string* packedRects) const {
    auto found = images_.find(source);
    if (found == images_.end()) {
        return false;
    }
    // Either output may be null, so a caller can test for presence alone.
    if (atlasPath != nullptr) {
        *atlasPath = folder_ + "/" + found->second.atlas;
    }
    if (packedRects != nullptr) {
        *packedRects = found->second.packedRects;
    }
    return true;
}

TAtlasLoader::TAtlasLoader() : reader_(MakeRef<AtlasDataReader>(GetIndexPath())) {}

std::string TAtlasLoader::GetIndexPath() {
    // A set whose source is "x" gives "xgfx_packed/x/quads".
    return "xgfx_packed/" + PlatformSingleton::GetInstance()->GetCurrentGraphicsSet().source + "/quads";
}

}  // namespace kol::impl
