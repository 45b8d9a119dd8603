/*
 * Builds a button theme from settings. The source name plus suffix gives image names ending in _s,
 * _m, _p and _g or _d, each looked up through the screen's graphic cache with its own frame count.
 * The normal texture always exists, using a transparent texture when its image is missing.
 * GetTexture falls back to it for any state without a texture. ReadControlMask builds the hit mask
 * from a "rect:" size, a mask image or the given frame size, and ReadTheme attaches it for
 * TButtonCore's hit test.
 */
#include "engine/ui/TButtonTheme.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Log.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/TexturePieces.h"
#include "engine/screens/Screen.h"
#include "engine/ui/PlacementSettings.h"

namespace kol::impl {

namespace {

constexpr const char* kSourceKey = "Source{ff}";
constexpr const char* kRectMaskPrefix = "rect:";

// The key read plain, then with the suffix, the plain value serving as the default.
int ReadIntWithSuffix(const SettingsNode& settings, const std::string& key, const std::string& suffix,
                      int defaultValue) {
    // With suffix "_2", the key plus "_2" is read first, then the plain key, then the default.
    return settings.GetInt(key + suffix, settings.GetInt(key, defaultValue));
}

float ReadFloatWithSuffix(const SettingsNode& settings, const std::string& key, const std::string& suffix,
                          float defaultValue) {
    return settings.GetFloat(key + suffix, settings.GetFloat(key, defaultValue));
}

bool ReadBoolWithSuffix(const SettingsNode& settings, const std::string& key, const std::string& suffix,
                        bool defaultValue) {
    return settings.GetBool(key + suffix, settings.GetBool(key, defaultValue));
}

// A frame count of at least 1, so that a texture is never cut into no frames.
uint32_t ReadFrameCount(const SettingsNode& settings, const std::string& key, const std::string& suffix,
                        int defaultValue) {
    // A configured 0 or -3 both become 1.
    return static_cast<uint32_t>(std::max(ReadIntWithSuffix(settings, key, suffix, defaultValue), 1));
}

// The cached texture of the image, or null when the image does not exist.
// An absent image is looked up quietly: the caller decides whether it matters.
RefCounterPtr<Texture> FindImageTexture(Screen& screen, int flags, const std::string& name, uint32_t frames) {
    GraphicCache& cache = *screen.GetContext().GetGraphicCache();
    const ResourceLocator locator(name);
    CachedTexture cached;
    // A cache hit skips loading. Otherwise the image is read from the resource repository and
    // passed to the cache, which creates and keeps the texture.
    if (cache.FindTexture(flags, locator, frames, cached)) {
        return cached.texture;
    }
    RefCounterPtr<Image> image;
    if (!TryLoadImageResource(*ResourceLoader::GetInstance()->GetResourceRepository(), locator, image)) {
        return {};
    }
    return cache.FindOrCreateTexture(flags, locator, frames, &image).texture;
}

// A look that shows nothing: one transparent pixel per frame.
RefCounterPtr<Texture> MakeTransparentTexture(Screen& screen, int flags, uint32_t frames) {
    // The image is as many pixels wide as there are frames and one pixel high, so it splits into
    // the requested frame count.
    const auto image = MakeRef<Image>(LA88, static_cast<int>(frames), 1);
    RefCounterPtr<Texture> texture;
    screen.GetContext().GetRenderer()->GetGraphicFactory().CreateTexture(flags, image,
                                                                         static_cast<int>(frames), texture);
    return texture;
}

// Each edge is rounded on its own, so an offset of 0.5 with a width of 10.4 gives left 1 and right
// 11 (lround rounds halves away from zero).
IntRect MakeRoundedRect(const FloatPoint& offset, float width, float height) {
    return {static_cast<int>(std::lround(offset.x)), static_cast<int>(std::lround(offset.y)),
            static_cast<int>(std::lround(offset.x + width)),
            static_cast<int>(std::lround(offset.y + height))};
}

}  // namespace

RefCounterPtr<TButtonTheme> TButtonTheme::ReadTheme(const SettingsNode& settings, const std::string& suffix,
                                                    Screen& screen) {
    bool sourceMissing = false;
    // The suffix is appended to the source name, so source "btn" with suffix "_2" looks for
    // "btn_2_s". sourceMissing records whether the key was absent.
    const std::string source = settings.GetString(kSourceKey, std::string(), &sourceMissing) + suffix;
    const uint32_t frames = ReadFrameCount(settings, "Frames{ff}", suffix, 1);
    const float frameRate = ReadFloatWithSuffix(settings, "FrameRate{ff}", suffix, 0.0f);
    const bool loop = ReadBoolWithSuffix(settings, "Loop", suffix, true);
    // Every texture of the theme, and every cache lookup, uses these same flags.
    const int flags = settings.GetBool("UseCompression", false) ? kTextureKeepWholeRect | kTextureCompress
                                                                : kTextureKeepWholeRect;

    RefCounterPtr<Texture> normal;
    if (!sourceMissing) {
        normal = FindImageTexture(screen, flags, source + "_s", frames);
        if (!normal) {
            GetDebugLog(LogSeverityError) << "The image of a control was not found: " << source << "_s";
        }
    }
    // A missing normal image is logged but not fatal. The transparent texture lets a masked button
    // still take input while showing nothing.
    if (!normal) {
        normal = MakeTransparentTexture(screen, flags, frames);
    }
    auto theme = MakeRef<TButtonTheme>(normal, frameRate, loop);
    if (!sourceMissing) {
        // Mouse-over frames default to the normal count, while pressed and grayed frames default
        // to 1.
        const uint32_t mouseOverFrames =
            ReadFrameCount(settings, "MouseoverFrames", suffix, static_cast<int>(frames));
        theme->mouseOver_ = FindImageTexture(screen, flags, source + "_m", mouseOverFrames);
        theme->pressed_ = FindImageTexture(screen, flags, source + "_p",
                                           ReadFrameCount(settings, "PressedFrames", suffix, 1));
        const uint32_t grayedFrames = ReadFrameCount(settings, "GrayedFrames", suffix, 1);
        theme->grayed_ = FindImageTexture(screen, flags, source + "_g", grayedFrames);
        // The grayed look is looked up under _g first, then under _d.
        if (!theme->grayed_) {
            theme->grayed_ = FindImageTexture(screen, flags, source + "_d", grayedFrames);
        }
    }
    theme->fade_ = settings.GetBool("Fade", true);
    // The mask's fallback size is the normal texture's first frame, or 0x0 for a texture without
    // pieces.
    const IntSize size = GetFirstFrameSize(normal.Get());
    theme->mask_ = ReadControlMask(settings, suffix, size.width, size.height, true);
    // Without a source, a mask alone keeps the settings usable; with neither, the missing source
    // is raised.
    if (sourceMissing && !theme->mask_) {
        settings.RaiseMissingChild(kSourceKey);
    }
    return theme;
}

const RefCounterPtr<Texture>& TButtonTheme::GetTexture(int state) const {
    switch (state) {
        case kButtonStateMouseOver:
            return mouseOver_ ? mouseOver_ : normal_;
        case kButtonStatePressed:
            // Pressed falls back to mouse over before normal, so a theme with only _s and _m shows
            // the hover look while pressed.
            return pressed_ ? pressed_ : (mouseOver_ ? mouseOver_ : normal_);
        case kButtonStateGrayed:
            return grayed_ ? grayed_ : normal_;
        default:
            return normal_;
    }
}

IntSize TButtonTheme::GetSize() const {
    IntSize size;
    // Each dimension takes the largest first frame among the four textures, with missing ones
    // counting as 0x0. A 100x40 normal and a 110x36 hover give 110x40.
    for (const Texture* texture : {normal_.Get(), mouseOver_.Get(), pressed_.Get(), grayed_.Get()}) {
        const IntSize frame = GetFirstFrameSize(texture);
        size.width = std::max(size.width, frame.width);
        size.height = std::max(size.height, frame.height);
    }
    return size;
}

IntSize GetFirstFrameSize(const Texture* texture) {
    if (texture == nullptr || texture->GetPieceCount() == 0) {
        return {};
    }
    const IntRect frame = texture->GetPieceTexCoords(0);
    return {frame.Width(), frame.Height()};
}

RefCounterPtr<TControlMask> ReadControlMask(const SettingsNode& settings, const std::string& suffix,
                                            int width, int height, bool optional) {
    // Only the offset part of the anchored vector is used as the mask's position.
    const FloatPoint offset = ParseAnchoredVector(settings.GetString("MaskPosition{ff}" + suffix)).offset;
    bool nameMissing = false;
    std::string name = settings.GetString("SourceMask{ff}" + suffix, std::string(), &nameMissing);
    // Without an explicit mask name, the image name is source plus suffix plus "_mask", and a
    // missing source is raised here as well.
    if (nameMissing) {
        bool sourceMissing = false;
        const std::string source = settings.GetString(kSourceKey, std::string(), &sourceMissing);
        if (sourceMissing) {
            settings.RaiseMissingChild(kSourceKey);
        }
        name = source + suffix + "_mask";
    }
    // After "rect:" comes a vector whose offset is the size. Offset (2,3) with size (50,20) gives
    // the rectangle 2,3 to 52,23.
    if (name.starts_with(kRectMaskPrefix)) {
        const FloatPoint size = ParseAnchoredVector(name.substr(std::string(kRectMaskPrefix).size())).offset;
        return MakeRef<TControlRectMask>(MakeRoundedRect(offset, size.x, size.y));
    }
    const int left = static_cast<int>(std::lround(offset.x));
    const int top = static_cast<int>(std::lround(offset.y));
    RefCounterPtr<Image> image;
    if (TryLoadImageResource(*ResourceLoader::GetInstance()->GetResourceRepository(), ResourceLocator(name),
                             image)) {
        return MakeRef<TControlImageMask>(left, top, image);
    }
    // An optional mask with no image and no position returns null, leaving the decision to the
    // caller.
    if (optional && offset.x == 0.0f && offset.y == 0.0f) {
        return {};
    }
    // Otherwise the given width and height at the rounded offset form the mask, such as the normal
    // frame size in ReadTheme.
    return MakeRef<TControlRectMask>(IntRect{left, top, left + width, top + height});
}

}  // namespace kol::impl
