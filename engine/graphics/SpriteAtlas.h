#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/core/resources/XmlResourceCache.h"

namespace kol {

// The entries of a texture atlas, read from its "<name>_atlas.xml" description:
// a root "TextureAtlas" whose child elements each name a rectangle of the
// texture (n, x, y, w, h) and, for an image whose transparent border was cut
// away, where that rectangle lies in the untrimmed image (oX, oY, oW, oH).
class SpriteAtlas : public RefCounter {
public:
    struct Entry {
        std::string name;
        IntRect rect;
        IntRect untrimmedRect;
    };

    explicit SpriteAtlas(const XmlNode& root);

    // The rectangle in the texture and the untrimmed image's rectangle around
    // it of the entry with exactly that name; false when no entry has it.
    bool FindSprite(const std::string& name, IntRect& rect, IntRect& untrimmedRect) const;

    // Every entry, ordered by name in byte order.
    const std::vector<Entry>& GetEntries() const { return entries_; }

private:
    std::vector<Entry> entries_;  // sorted by name, byte order
};

// The atlases read so far, by name, for the life of the process.
class SpriteAtlasCache : public RefCounter {
public:
    explicit SpriteAtlasCache(const RefCounterPtr<XmlResourceCache>& xmlCache);

    // Reads "<name>_atlas.xml" on first use. Throws the XML cache's "Cannot
    // find XML node" error for a missing description; nothing is kept then.
    RefCounterPtr<SpriteAtlas> GetAtlas(const std::string& name);

private:
    RefCounterPtr<XmlResourceCache> xmlCache_;
    std::mutex lock_;
    std::map<std::string, RefCounterPtr<SpriteAtlas>> atlases_;
};

// The process's atlas table over the resource loader's XML cache.
class TextureAtlasTable : public FrameworkSingleton {
public:
    static TextureAtlasTable* GetInstance() { return GetFrameworkSingleton<TextureAtlasTable>(); }

    TextureAtlasTable();
    const RefCounterPtr<SpriteAtlasCache>& GetCache() const { return cache_; }

private:
    RefCounterPtr<SpriteAtlasCache> cache_;
};

}  // namespace kol
