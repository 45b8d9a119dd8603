// Reads the input as an atlas description and looks its entries up.
#include <cstdint>

#include "engine/core/io/fuzz/FuzzXml.h"
#include "engine/graphics/SpriteAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kol::RefCounterPtr<kol::XmlNode> root = kol::fuzz::LoadXml(data, size, "fuzz_atlas.xml");
    // LoadXml returns null when the input does not load as XML, and then there is nothing to look
    // up.
    if (!root) {
        return 0;
    }
    const kol::RefCounterPtr<kol::SpriteAtlas> atlas = kol::MakeRef<kol::SpriteAtlas>(*root);
    kol::IntRect rect;
    kol::IntRect untrimmed;
    // The names are taken from the document's own child elements, so lookups hit entries the atlas
    // may hold, and every result is ignored.
    for (kol::RefCounterPtr<kol::XmlNode> node = root->GetFirstChildElement(); node;
         node = node->GetNextSiblingElement()) {
        atlas->FindSprite(node->GetAttribute("n"), rect, untrimmed);
    }
    // An empty name is looked up as well.
    atlas->FindSprite("", rect, untrimmed);
    return 0;
}
