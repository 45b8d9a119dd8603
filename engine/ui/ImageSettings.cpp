/*
 * Turns the image keys of a settings node into a sprite. The source and an optional atlas entry
 * name the picture, the screen's graphic cache supplies the texture and mask, and the common keys
 * then set the drawing state. CreateImageSprite writes into the ImagePicture the source and sprite
 * name it used. ReloadImageSprite later needs that same picture and the same settings node to
 * fetch the texture again after a language change. A texture that cannot be built ends in an
 * exception from CheckTexture.
 */
#include "engine/ui/ImageSettings.h"

#include <algorithm>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/graphics/SpriteAtlas.h"
#include "engine/render/TexturePieces.h"
#include "engine/screens/Screen.h"
#include "engine/ui/FloatPair.h"
#include "engine/ui/PlacementSettings.h"

namespace kol {

namespace {

// "Frames{ff}": the number of frames side by side in the image.
uint32_t ReadFrameCount(const SettingsNode& settings) {
    return static_cast<uint32_t>(settings.GetInt("Frames{ff}", 1));
}

// The atlas rectangles of the picture's entry; all zero without a sprite name
// or when the atlas lacks the entry.
void FindAtlasRects(const ImagePicture& picture, IntRect& rect, IntRect& frameRect) {
    // Both outputs are cleared up front and again after a failed lookup, so no path leaves values
    // that FindSprite wrote.
    rect = {};
    frameRect = {};
    if (picture.spriteName.empty()) {
        return;
    }
    // The atlas belongs to the picture's source image and is looked up in the global texture atlas
    // table.
    const RefCounterPtr<SpriteAtlas> atlas =
        TextureAtlasTable::GetInstance()->GetCache()->GetAtlas(picture.source);
    if (!atlas->FindSprite(picture.spriteName, rect, frameRect)) {
        rect = {};
        frameRect = {};
    }
}

void CheckTexture(const CachedTexture& texture, const std::string& source) {
    // The message names the source, so the failing data entry can be found.
    if (!texture) {
        ThrowException("Cannot create the texture of the image: " + source + ".");
    }
}

}  // namespace

int ReadTextureFlags(const SettingsNode& settings) {
    // Bit flags are combined with OR; e.g. UseCompression and WithOpaqueMask both true give
    // kTextureCompress | kTextureHitMask.
    int flags = 0;
    if (settings.GetBool("UseCompression", false)) {
        flags |= kTextureCompress;
    }
    if (settings.GetBool("LeaveBlankAreas", false)) {
        flags |= kTextureKeepWholeRect;
    }
    if (settings.GetBool("WithOpaqueMask", false)) {
        flags |= kTextureHitMask;
    }
    return flags;
}

std::string ReadImageSource(const SettingsNode& settings, const std::string& source) {
    // A source the caller already has takes priority, and then the settings are not read at all.
    if (!source.empty()) {
        return source;
    }
    std::string read = settings.GetString("Source{ff}");
    if (read.empty()) {
        settings.RaiseMissingChild("Source{ff}");
    }
    return read;
}

bool IsLanguageDependentSource(const std::string& source) {
    // Absolute paths never count, even when they contain "{lng}"; only relative sources that hold
    // the marker are reloaded, and an empty source never is.
    return !source.empty() && !IsAbsolutePath(source) && source.find("{lng}") != std::string::npos;
}

void ReadImageSettings(const SettingsNode& settings, SpriteBase& graphic) {
    // ReadImageSettings must run after the graphic has its texture and frame, because the
    // placement takes the graphic's current width and height as its size.
    graphic.SetInterpolation(settings.GetBool("Interpolate", true));
    ReadPlacementSettingsWithCenterXY(graphic.GetPlacement(), settings,
                                      static_cast<float>(graphic.GetWidth()),
                                      static_cast<float>(graphic.GetHeight()));
    ApplyChangeCenter(settings, graphic);
    graphic.SetColor(settings.GetColor("Color{ff}", Color{}), kColorModulate);
    graphic.SetAlpha(settings.GetFloat("Alpha", 1.0f), 0);
    // A single number scales both axes ("2" gives (2, 2)), and an empty text gives (1, 1).
    const FloatPoint scale = ParseFloatPairOr(settings.GetString("Scale{ff}"), 1.0f);
    graphic.SetScale(scale.x, scale.y, 0);
    FloatPoint rotationCenter;
    ParseCenter(settings.GetString("RotationCenter", "0.5,0.5"), rotationCenter);
    graphic.SetRotationCenter(rotationCenter.x, rotationCenter.y);
    graphic.SetRotation(settings.GetFloat("RotateAngle", 0.0f), 0);
    graphic.SetBlending(settings.GetBool("AlphaBlending", true) ? 1 : 0, BlendSourceAlpha,
                        BlendOneMinusSourceAlpha);
}

RefCounterPtr<Sprite> CreateImageSprite(Screen& screen, const SettingsNode& settings, ImagePicture& picture,
                                        RefCounterPtr<Image>& keptImage) {
    // The picture is completed before the atlas lookup, because FindAtlasRects reads both
    // picture.source and picture.spriteName.
    picture.source = ReadImageSource(settings, picture.source);
    if (picture.spriteName.empty()) {
        picture.spriteName = settings.GetString("Sprite{ff}");
    }
    IntRect rect;
    IntRect frameRect;
    FindAtlasRects(picture, rect, frameRect);
    RefCounterPtr<Image> image;
    // Passing &image lets the decoded image, if there is one, be kept below; the texture and its
    // mask come back together in one CachedTexture.
    const CachedTexture texture = screen.GetContext().GetGraphicCache()->FindOrCreateTexture(
        ReadTextureFlags(settings), ResourceLocator(picture.source), ReadFrameCount(settings), &image);
    CheckTexture(texture, picture.source);
    // Otherwise the local reference is dropped on return and keptImage is left as the caller
    // passed it.
    if (settings.GetBool("KeepSourceImage", false)) {
        keptImage = image;
    }
    const auto sprite = MakeRef<Sprite>(screen.GetContext().GetRenderer(), texture.texture, rect, frameRect);
    sprite->SetTextureMask(texture.mask);
    // Settings count frames from 1 and the sprite from 0: StartFrame 3 becomes position 2.0, while
    // 0 or -5 are raised to 1 and give 0.0.
    const int startFrame = std::max(settings.GetInt("StartFrame", 1), 1);
    sprite->SetFramePosition(static_cast<float>(startFrame - 1));
    // This comes last, so the placement sees the size of a sprite whose texture, rectangles and
    // frame are already set.
    ReadImageSettings(settings, *sprite);
    return sprite;
}

void ReloadImageSprite(Screen& screen, const SettingsNode& settings, const ImagePicture& picture,
                       Sprite& sprite) {
    // Any other source names the same file in every language, so its texture stays.
    if (!IsLanguageDependentSource(picture.source)) {
        return;
    }
    IntRect rect;
    IntRect frameRect;
    FindAtlasRects(picture, rect, frameRect);
    // GetTexture is used here instead of FindOrCreateTexture, and no image is kept. Only the
    // texture, rectangles and mask are swapped; placement, colour, frame position and the other
    // keys stay as they are.
    const CachedTexture texture = screen.GetContext().GetGraphicCache()->GetTexture(
        ReadTextureFlags(settings), ResourceLocator(picture.source), ReadFrameCount(settings));
    CheckTexture(texture, picture.source);
    sprite.SetFrameSource(texture.texture, rect, frameRect);
    sprite.SetTextureMask(texture.mask);
}

}  // namespace kol
