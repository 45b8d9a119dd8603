/*
 * Turns image resources into textures, keyed by flags (without the compression and hit-mask bits),
 * locator, frame count and rectangle, and records the size of each image it loads. Each request
 * goes through FindOrCreate, which does a locked lookup and, on a miss, decodes and creates the
 * texture outside the lock, then stores it with Store. Store may sweep out entries that only the
 * map still references. Hit masks are added lazily: a hit without masks for a request carrying
 * kTextureHitMask reloads the image and attaches them through AddMask. A language change erases
 * every entry whose relative path contains "{lng}".
 */
#include "engine/graphics/GraphicCache.h"

#include <algorithm>
#include <tuple>

#include "engine/core/app/Locale.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/Graphic.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/TexturePieces.h"

namespace kol {

namespace {

// The bits that do not tell two cached textures apart.
constexpr int kUnkeyedFlags = kTextureCompress | kTextureHitMask;

// Only relative locators count, so an absolute path containing "{lng}" survives a language change.
bool IsLanguageDependent(const ResourceLocator& locator) {
    return !locator.IsAbsolute() && locator.GetPath().find("{lng}") != std::string::npos;
}

}  // namespace

TextureKey::TextureKey(int flags, ResourceLocator locator, uint32_t frameCount, const IntRect& rect)
    : flags(flags), locator(std::move(locator)), frameCount(frameCount), rect(rect) {}

// The flags are compared with kUnkeyedFlags cleared, so flags kTextureCompress and 0 with the same
// locator, frame count and rectangle find one entry. The rectangle is compared top, left, bottom,
// right.
bool operator<(const TextureKey& a, const TextureKey& b) {
    return std::forward_as_tuple(a.flags & ~kUnkeyedFlags, a.locator, a.frameCount, a.rect.top, a.rect.left,
                                 a.rect.bottom, a.rect.right) <
           std::forward_as_tuple(b.flags & ~kUnkeyedFlags, b.locator, b.frameCount, b.rect.top, b.rect.left,
                                 b.rect.bottom, b.rect.right);
}

// localeSubscription_ is the last member, so it is constructed after the lock and maps and
// destroyed before them.
GraphicCache::GraphicCache(const RefCounterPtr<Renderer>& renderer)
    : renderer_(renderer), localeSubscription_(Locale::GetInstance()->GetEarlyListeners(), this) {}

GraphicCache::~GraphicCache() {
    {
        // The subscription is still alive while this body runs, and OnLanguageChanged takes the
        // same lock.
        std::lock_guard<std::mutex> guard(lock_);
        textures_.clear();
        sizes_.clear();
    }
}

CachedTexture GraphicCache::GetTexture(int flags, const ResourceLocator& locator, uint32_t frameCount) {
    return FindOrCreateTexture(flags, locator, frameCount);
}

CachedTexture GraphicCache::GetTextureRect(int flags, const ResourceLocator& locator, const IntRect& rect) {
    return FindOrCreateTextureRect(flags, locator, rect);
}

CachedTexture GraphicCache::FindOrCreateTexture(int flags, const ResourceLocator& locator,
                                                uint32_t frameCount, RefCounterPtr<Image>* imageHolder) {
    // A frame-based key carries an all-zero rectangle.
    return FindOrCreate(TextureKey(flags, locator, frameCount, {}), imageHolder);
}

CachedTexture GraphicCache::FindOrCreateTextureRect(int flags, const ResourceLocator& locator,
                                                    const IntRect& rect, RefCounterPtr<Image>* imageHolder) {
    // Frame count 0 makes FindOrCreate build the texture from the rectangle.
    return FindOrCreate(TextureKey(flags, locator, 0, rect), imageHolder);
}

// The lock is held only while looking up and storing: two threads asking for
// one key may both make a texture; the later store wins, and each caller keeps
// its own texture.
CachedTexture GraphicCache::FindOrCreate(const TextureKey& key, RefCounterPtr<Image>* imageHolder) {
    CachedTexture cached;
    if (Find(key, cached)) {
        // An entry found without masks for a request that wants them gets masks through AddMask;
        // every other hit is returned as it is stored.
        return (key.flags & kTextureHitMask) != 0 && !cached.mask ? AddMask(key, cached, imageHolder)
                                                                  : cached;
    }
    GraphicFactory& factory = renderer_->GetGraphicFactory();
    RefCounterPtr<Image> ownImage;
    // The reference binds to the caller's holder when given, else to a local, so LoadImage fills
    // whichever applies.
    RefCounterPtr<Image>& image = imageHolder != nullptr ? *imageHolder : ownImage;
    // A texture made from a rectangle holds only that part of its picture (a
    // tiled image is larger than any texture), so only pictures cut into
    // frames are bounded by the device.
    const ImageSizeLimit limit = key.frameCount != 0 ? GetFramesImageLimit(factory.GetMaxTextureSize(),
                                                                           static_cast<int>(key.frameCount))
                                                     : ImageSizeLimit{};
    // A holder that already has an image skips loading, and then the limit is not applied.
    LoadImage(key.locator, image, limit);
    if (!image) {
        // A failed load stores nothing and returns an empty result.
        return {};
    }
    if (key.frameCount != 0) {
        factory.CreateTexture(key.flags, image, static_cast<int>(key.frameCount), cached.texture);
    } else {
        factory.CreateTextureFromRect(key.flags, image, key.rect, cached.texture);
    }
    if (!cached.texture) {
        // A failed texture creation also leaves the map unchanged.
        return {};
    }
    if ((key.flags & kTextureHitMask) != 0) {
        // The masks come from the same decoded image the texture was made from.
        cached.mask = MakeMask(key, image);
    }
    // The new texture is passed to the sweep as the one to keep.
    Store(key, cached);
    return cached;
}

CachedTexture GraphicCache::AddMask(const TextureKey& key, const CachedTexture& cached,
                                    RefCounterPtr<Image>* imageHolder) {
    RefCounterPtr<Image> ownImage;
    RefCounterPtr<Image>& image = imageHolder != nullptr ? *imageHolder : ownImage;
    // This load has no size limit. If it fails, the caller gets the cached texture without masks.
    LoadImage(key.locator, image);
    if (!image) {
        return cached;
    }
    // The masks are built before the lock is taken, so decoding never blocks other users of the
    // cache.
    CachedTexture masked{cached.texture, MakeMask(key, image)};
    std::lock_guard<std::mutex> guard(lock_);
    auto found = textures_.find(key);
    // The masks are attached only when the entry still holds the same texture and still has no
    // masks. If another thread replaced the entry or masked it meanwhile, the map is left alone,
    // but this caller still gets its own masks.
    if (found != textures_.end() && found->second.texture == cached.texture && !found->second.mask) {
        found->second.mask = masked.mask;
    }
    return masked;
}

RefCounterPtr<TextureMask> GraphicCache::MakeMask(const TextureKey& key, const RefCounterPtr<Image>& image) {
    if (key.frameCount != 0) {
        return MakeRef<TextureMask>(image, static_cast<int>(key.frameCount));
    }
    IntRect inside;
    // The rectangle is clipped to the image first: {-10, 0, 50, 20} on a 40×30 image becomes {0,
    // 0, 40, 20}. A rectangle wholly outside the image clips to zeros, and the TextureMask
    // constructor then throws.
    IntersectRect(key.rect, {0, 0, image->GetWidth(), image->GetHeight()}, &inside);
    return MakeRef<TextureMask>(inside, image);
}

bool GraphicCache::FindTexture(int flags, const ResourceLocator& locator, uint32_t frameCount,
                               CachedTexture& out) {
    return Find(TextureKey(flags, locator, frameCount, {}), out);
}

bool GraphicCache::FindTextureRect(int flags, const ResourceLocator& locator, const IntRect& rect,
                                   CachedTexture& out) {
    return Find(TextureKey(flags, locator, 0, rect), out);
}

bool GraphicCache::Find(const TextureKey& key, CachedTexture& out) {
    // The entry is copied under the lock; out is left untouched on a miss.
    std::lock_guard<std::mutex> guard(lock_);
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        return false;
    }
    out = found->second;
    return true;
}

void GraphicCache::StoreTexture(int flags, const CachedTexture& texture, const ResourceLocator& locator,
                                uint32_t frameCount) {
    Store(TextureKey(flags, locator, frameCount, {}), texture);
}

void GraphicCache::StoreTextureRect(const ResourceLocator& locator, const IntRect& rect, int flags,
                                    const CachedTexture& texture) {
    Store(TextureKey(flags, locator, 0, rect), texture);
}

void GraphicCache::Store(const TextureKey& key, const CachedTexture& texture) {
    std::lock_guard<std::mutex> guard(lock_);
    textures_.insert_or_assign(key, texture);
    // While keptBySweep_ is 0, the first store sweeps at once. After a sweep that left 10 entries,
    // the next sweep runs when the 21st entry is stored.
    if (textures_.size() > 2 * keptBySweep_) {
        ReleaseUnusedLocked(texture.texture.Get());
    }
}

void GraphicCache::ReleaseUnused(const Texture* keep) {
    std::lock_guard<std::mutex> guard(lock_);
    ReleaseUnusedLocked(keep);
}

// An entry is unused when the map holds the only reference to its texture.
void GraphicCache::ReleaseUnusedLocked(const Texture* keep) {
    // Explicit ReleaseUnused calls count too.
    ++sweepCount_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture* texture = it->second.texture.Get();
        // Entries without a texture are always erased, even though keep is never null for them.
        bool unused = texture == nullptr;
        if (texture != nullptr && texture != keep) {
            // A reference count of 1 means the map's own pointer is the only holder.
            unused = texture->GetRefCount() == 1;
        }
        it = unused ? textures_.erase(it) : std::next(it);
    }
    // The next automatic sweep waits until the map holds more than twice this count.
    keptBySweep_ = textures_.size();
}

void GraphicCache::SetImageSize(const ResourceLocator& locator, int width, int height) {
    std::lock_guard<std::mutex> guard(lock_);
    // A later size for the same locator replaces the earlier one.
    sizes_.insert_or_assign(locator, IntSize{width, height});
}

bool GraphicCache::FindImageSize(const ResourceLocator& locator, IntSize& out) {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = sizes_.find(locator);
    if (found == sizes_.end()) {
        return false;
    }
    out = found->second;
    return true;
}

void GraphicCache::OnLanguageChanged(Locale& /*locale*/, bool /*temporary*/) {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(textures_, [](const auto& entry) { return IsLanguageDependent(entry.first.locator); });
    // This keeps the sweep threshold relative to what is left: if 50 entries were kept and 20
    // remain, the next sweep comes at 41 entries.
    keptBySweep_ = std::min(keptBySweep_, textures_.size());
    std::erase_if(sizes_, [](const auto& entry) { return IsLanguageDependent(entry.first); });
}

void GraphicCache::LoadImage(const ResourceLocator& locator, RefCounterPtr<Image>& holder,
                             const ImageSizeLimit& limit) {
    // An image already in the holder is used as is, and no size is recorded for it.
    if (holder) {
        return;
    }
    LoadImageResource(*ResourceLoader::GetInstance()->GetResourceRepository(), holder, locator, nullptr,
                      limit);
    // Only a successful load enters its size.
    if (holder) {
        SetImageSize(locator, holder->GetWidth(), holder->GetHeight());
    }
}

size_t GraphicCache::GetTextureCount() {
    std::lock_guard<std::mutex> guard(lock_);
    return textures_.size();
}

size_t GraphicCache::GetSweepCount() {
    std::lock_guard<std::mutex> guard(lock_);
    return sweepCount_;
}

}  // namespace kol
