#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteBase.h"
#include "engine/render/Image.h"

namespace kol {

class Screen;

// The image keys that the image T-objects (and the animated sprite) share.

// The texture flags of "UseCompression", "LeaveBlankAreas" and
// "WithOpaqueMask" (each false by default).
int ReadTextureFlags(const SettingsNode& settings);

// The given source, else "Source{ff}"; neither throws the node's missing-child
// error for "Source{ff}".
std::string ReadImageSource(const SettingsNode& settings, const std::string& source);

// A source that names the language ("{lng}") in the data, whose picture a
// language change replaces.
bool IsLanguageDependentSource(const std::string& source);

// Applies the common image keys to the graphic, in this order: "Interpolate"
// (true), the placement with "CenterXY{ff}" for the graphic's size,
// "ChangeCenter{ff}", "Color{ff}" (opaque white, modulating), "Alpha" (1),
// "Scale{ff}" (1, 1), "RotationCenter" ("0.5,0.5"), "RotateAngle" (0) and
// "AlphaBlending" (true: only the on/off state of the graphic's blending
// changes). The alpha, scale and angle go to component 0.
void ReadImageSettings(const SettingsNode& settings, SpriteBase& graphic);

// What an image sprite shows: an image resource and, when the name is not
// empty, the entry of that name in the resource's sprite atlas.
struct ImagePicture {
    std::string source;
    std::string spriteName;
};

// The sprite of the image keys for the screen's renderer. An empty source or
// sprite name is read from the settings first ("Source{ff}" is required,
// "Sprite{ff}" empty by default), so the picture holds what was used. The
// texture comes from the screen's graphic cache, cut into "Frames{ff}"
// frames; an atlas that lacks the entry leaves the whole image. The frame is
// "StartFrame" (counted from 1; below 1 counts as 1), then the common image
// keys apply. With "KeepSourceImage" the decoded image, when one was decoded,
// stays in keptImage. Resource errors pass through.
RefCounterPtr<Sprite> CreateImageSprite(Screen& screen, const SettingsNode& settings, ImagePicture& picture,
                                        RefCounterPtr<Image>& keptImage);

// After a language change: a picture whose source names the language gets its
// texture (and its atlas rectangles) again; any other stays.
void ReloadImageSprite(Screen& screen, const SettingsNode& settings, const ImagePicture& picture,
                       Sprite& sprite);

}  // namespace kol
