#include "game/ui/TwoPartBar.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Sprite.h"

namespace Ombrion {

namespace {

// The pixels of a bar of the length that a share fills, to the nearest pixel;
// a share outside 0..1, or no number, is held at the nearer end (0 for NaN).
int ShareToPixels(int length, float share) {
    if (!(share > 0.0f)) {
        return 0;
    }
    const float clamped = std::min(share, 1.0f);
    return static_cast<int>(std::lround(static_cast<double>(clamped) * length));
}

int GetLength(const kol::SpriteBase& sprite, int direction) {
    const bool across = direction == kol::kFillLeftRight || direction == kol::kFillRightLeft;
    return across ? sprite.GetWidth() : sprite.GetHeight();
}

// Shows exactly the first pixels of the sprite along the direction. The
// engine truncates length × fraction, so half a pixel more lands on the
// whole pixel however the fraction rounds.
void ShowPixels(kol::TSpriteBase& image, int direction, int pixels) {
    kol::SpriteBase& sprite = *image.GetSprite();
    const int length = GetLength(sprite, direction);
    if (length <= 0) {
        return;
    }
    const float fraction = (static_cast<float>(std::min(pixels, length)) + 0.5f) / static_cast<float>(length);
    kol::Sprite::SetVisiblePart(sprite, direction, 0.0f, fraction);
}

}  // namespace

void SetTwoPartBar(kol::TSpriteBase& first, kol::TSpriteBase& second, int direction, float fill, float part,
                   float whole) {
    const int length = GetLength(*first.GetSprite(), direction);
    const int fillPixels = ShareToPixels(length, fill);
    // Without a whole to share, the part is all of it.
    const float secondShare = whole > 0.0f ? part / whole : 1.0f;
    if (secondShare >= 1.0f) {
        first.SetEnabled(false);
        second.SetEnabled(true);
        ShowPixels(second, direction, fillPixels);
        return;
    }
    const int firstPartPixels = ShareToPixels(length, 1.0f - secondShare);
    const int secondPixels = fillPixels - firstPartPixels;
    first.SetEnabled(true);
    ShowPixels(first, direction, fillPixels);
    second.SetEnabled(secondPixels > 0);
    if (secondPixels > 0) {
        ShowPixels(second, direction, secondPixels);
    }
}

}  // namespace Ombrion
