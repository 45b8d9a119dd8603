/*
 * Parses atlas descriptions into tables of entries sorted by name, and caches them per atlas name.
 * The constructor turns each child element's attributes into a trimmed and an untrimmed rectangle,
 * then sorts the entries so FindSprite can binary-search them. SpriteAtlasCache loads an atlas
 * through the XML cache on its first request, under a mutex. TextureAtlasTable builds that cache
 * over the resource loader's XML cache.
 */
#include "engine/graphics/SpriteAtlas.h"

#include <algorithm>
#include <limits>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceLocator.h"

namespace kol {

namespace {

// A sum of two attributes, kept within the integer range.
int32_t ClampedSum(int64_t a, int64_t b) {
    // The sum is taken in 64 bits before clamping, so x = 2147483647 with w = 10 gives 2147483647
    // rather than wrapping to a negative.
    return static_cast<int32_t>(
        std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

SpriteAtlas::SpriteAtlas(const XmlNode& root) {
    for (RefCounterPtr<XmlNode> node = root.GetFirstChildElement(); node;
         node = node->GetNextSiblingElement()) {
        const int x = node->GetIntAttribute("x", 0);
        const int y = node->GetIntAttribute("y", 0);
        const int w = node->GetIntAttribute("w", 0);
        const int h = node->GetIntAttribute("h", 0);
        // The untrimmed image begins the offset before the trimmed rectangle: x = 10 with oX = 4
        // gives left = 6.
        const int left = ClampedSum(x, -int64_t{node->GetIntAttribute("oX", 0)});
        const int top = ClampedSum(y, -int64_t{node->GetIntAttribute("oY", 0)});
        Entry entry;
        entry.name = node->GetAttribute("n");
        entry.rect = {x, y, ClampedSum(x, w), ClampedSum(y, h)};
        // oW and oH default to w and h, so an entry with no offset attributes gets an untrimmed
        // rectangle equal to its rectangle.
        entry.untrimmedRect = {left, top, ClampedSum(left, node->GetIntAttribute("oW", w)),
                               ClampedSum(top, node->GetIntAttribute("oH", h))};
        entries_.push_back(std::move(entry));
    }
    // FindSprite's lower_bound needs this order. Entries sharing a name end up in no guaranteed
    // order.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

bool SpriteAtlas::FindSprite(const std::string& name, IntRect& rect, IntRect& untrimmedRect) const {
    auto found =
        std::lower_bound(entries_.begin(), entries_.end(), name,
                         [](const Entry& entry, const std::string& key) { return entry.name < key; });
    // lower_bound returns the first entry not below the name, so a different name there means no
    // match.
    if (found == entries_.end() || found->name != name) {
        return false;
    }
    rect = found->rect;
    untrimmedRect = found->untrimmedRect;
    return true;
}

SpriteAtlasCache::SpriteAtlasCache(const RefCounterPtr<XmlResourceCache>& xmlCache) : xmlCache_(xmlCache) {}

RefCounterPtr<SpriteAtlas> SpriteAtlasCache::GetAtlas(const std::string& name) {
    // The lock stays held through the load, so two first requests for one name read its
    // description once.
    std::lock_guard<std::mutex> guard(lock_);
    auto found = atlases_.find(name);
    if (found != atlases_.end()) {
        return found->second;
    }
    const RefCounterPtr<XmlNode> root =
        xmlCache_->GetNode(ResourceLocator(name + "_atlas.xml"), "TextureAtlas");
    RefCounterPtr<SpriteAtlas> atlas = MakeRef<SpriteAtlas>(*root);
    atlases_.emplace(name, atlas);
    return atlas;
}

TextureAtlasTable::TextureAtlasTable()
    : cache_(MakeRef<SpriteAtlasCache>(ResourceLoader::GetInstance()->GetXmlResourceCache())) {}

}  // namespace kol
