#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/ImageMask.h"
#include "engine/render/Image.h"
#include "engine/render/ImageSizeLimit.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace kol {

// A cached texture and, for textures asked for with kTextureHitMask, its hit
// masks (one per piece).
struct CachedTexture {
    RefCounterPtr<Texture> texture;
    RefCounterPtr<TextureMask> mask;

    explicit operator bool() const { return static_cast<bool>(texture); }
};

// The identity of a cached texture. The compression bit does not count: a
// texture stored without compression also serves requests for it. Nor does
// the hit-mask bit: a request with it gets the same texture, and its masks are
// built when the entry has none yet.
struct TextureKey {
    TextureKey(int flags, ResourceLocator locator, uint32_t frameCount, const IntRect& rect);

    int flags;
    ResourceLocator locator;
    uint32_t frameCount;  // 0 for a texture made from a rectangle
    IntRect rect;         // all zero for a texture made from the whole image

    friend bool operator<(const TextureKey& a, const TextureKey& b);
};

// The per-renderer store of textures made from image resources, so that one
// image becomes one texture however many graphics show it, and of the sizes
// of images seen. Storing a texture drops the textures nobody else holds once
// the map has grown to twice what the last sweep left; a change of language
// forgets the language-dependent resources. Any thread may use it; the lock
// guards the maps only, never decoding or texture creation.
class GraphicCache : public RefCounter, public LocaleEventSink {
public:
    // Listens to the locale's early language-change listeners.
    explicit GraphicCache(const RefCounterPtr<Renderer>& renderer);
    ~GraphicCache() override;

    const RefCounterPtr<Renderer>& GetRenderer() const { return renderer_; }

    // Empty when the image cannot be obtained; an absent file gives the
    // placeholder image's texture.
    CachedTexture GetTexture(int flags, const ResourceLocator& locator, uint32_t frameCount);
    CachedTexture GetTextureRect(int flags, const ResourceLocator& locator, const IntRect& rect);
    // Callers that keep the decoded image between requests pass their holder:
    // an image in it is used as it is, a loaded one is left in it.
    CachedTexture FindOrCreateTexture(int flags, const ResourceLocator& locator, uint32_t frameCount,
                                      RefCounterPtr<Image>* imageHolder = nullptr);
    CachedTexture FindOrCreateTextureRect(int flags, const ResourceLocator& locator, const IntRect& rect,
                                          RefCounterPtr<Image>* imageHolder = nullptr);

    bool FindTexture(int flags, const ResourceLocator& locator, uint32_t frameCount, CachedTexture& out);
    bool FindTextureRect(int flags, const ResourceLocator& locator, const IntRect& rect, CachedTexture& out);
    // Replace the entry of an equal key, then, when the map has grown to more
    // than twice what the last sweep left, drop unused entries but this one:
    // a walk over the map per store would make storing the many tiles of a
    // picture cost the square of their count.
    void StoreTexture(int flags, const CachedTexture& texture, const ResourceLocator& locator,
                      uint32_t frameCount);
    void StoreTextureRect(const ResourceLocator& locator, const IntRect& rect, int flags,
                          const CachedTexture& texture);
    // Erases entries without a texture and entries whose texture only the
    // cache holds, except the one to keep (may be null).
    void ReleaseUnused(const Texture* keep);

    void SetImageSize(const ResourceLocator& locator, int width, int height);
    bool FindImageSize(const ResourceLocator& locator, IntSize& out);

    // Forgets every entry whose relative locator names "{lng}"; graphics that
    // hold such a texture keep it.
    void OnLanguageChanged(Locale& locale, bool temporary) override;

    // The decoded image for the cache (the holder's image when it has one),
    // its size entered in the size map. An absent file gives the placeholder;
    // a file declaring a picture beyond the limit is refused undecoded.
    void LoadImage(const ResourceLocator& locator, RefCounterPtr<Image>& holder,
                   const ImageSizeLimit& limit = {});

    size_t GetTextureCount();
    // How many times the cache has looked for unused entries.
    size_t GetSweepCount();

private:
    CachedTexture FindOrCreate(const TextureKey& key, RefCounterPtr<Image>* imageHolder);
    bool Find(const TextureKey& key, CachedTexture& out);
    void Store(const TextureKey& key, const CachedTexture& texture);
    void ReleaseUnusedLocked(const Texture* keep);
    // The masks for a texture made for the key from the image.
    static RefCounterPtr<TextureMask> MakeMask(const TextureKey& key, const RefCounterPtr<Image>& image);
    // Adds masks to a cached texture that has none, for a request that wants them.
    CachedTexture AddMask(const TextureKey& key, const CachedTexture& cached,
                          RefCounterPtr<Image>* imageHolder);

    RefCounterPtr<Renderer> renderer_;
    std::mutex lock_;
    std::map<TextureKey, CachedTexture> textures_;
    std::map<ResourceLocator, IntSize> sizes_;
    size_t keptBySweep_ = 0;  // the entries the last sweep left
    size_t sweepCount_ = 0;
    EventSubscription localeSubscription_;
};

}  // namespace kol
