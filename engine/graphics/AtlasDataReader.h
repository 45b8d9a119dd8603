#pragma once

#include <map>
#include <string>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"

namespace kol::impl {

// The packed-image index: for each packed image (its "Source" name) the atlas
// that holds its pieces, relative to the index's folder, and its rectangle
// list (a PackedImageRects text). Read from the elements named "Image" of
// the index document, each with the child elements "Source", "Atlas" and
// "PackedRects"; an element with any of them empty is skipped, and a later
// element replaces an earlier one of the same Source.
class AtlasDataReader : public RefCounter {
public:
    // A missing index gives an empty one.
    explicit AtlasDataReader(const std::string& indexPath);

    // False when the image is not in the index; otherwise true, the atlas path
    // (the index's folder, "/", the atlas name) and the rectangle list text.
    bool FindImage(const std::string& source, std::string* atlasPath, std::string* packedRects) const;

private:
    struct Entry {
        std::string atlas;
        std::string packedRects;
    };

    std::string folder_;
    std::map<std::string, Entry> images_;
};

// The process's packed-image index, read once for the graphics set current
// when it is first asked for: "xgfx_packed/<set's source folder>/quads".
class TAtlasLoader : public FrameworkSingleton {
public:
    static TAtlasLoader* GetInstance() { return GetFrameworkSingleton<TAtlasLoader>(); }

    TAtlasLoader();
    const AtlasDataReader& GetReader() const { return *reader_; }

    static std::string GetIndexPath();

private:
    RefCounterPtr<AtlasDataReader> reader_;
};

}  // namespace kol::impl
