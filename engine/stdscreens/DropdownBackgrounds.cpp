/*
 * Builds and draws one sprite per shown row of a drop-down list. Build rebuilds the sprites from
 * scratch. Each row copies the stored placement. The first row keeps its anchors, and each later
 * row gets one absolute position below the rows above it. ChooseImage picks each row's texture.
 * GetPitch and Draw see rows only after a Build.
 */
#include "engine/stdscreens/DropdownBackgrounds.h"

#include <utility>

namespace kol::impl {

DropdownBackgrounds::DropdownBackgrounds(Images images, const ObjectPlacement& placement)
    : images_(std::move(images)), placement_(placement) {}

void DropdownBackgrounds::Build(const RefCounterPtr<Renderer>& renderer, int rowCount, int itemCount) {
    sprites_.clear();
    // The first row's position, which later rows extend downward by the summed heights of the rows
    // above them.
    const FloatPoint origin = SumPlacementOffsets(placement_.positions);
    float top = 0.0f;
    for (int row = 0; row < rowCount; ++row) {
        const auto sprite = MakeRef<Sprite>(renderer, ChooseImage(row, rowCount, itemCount));
        sprite->GetPlacement() = placement_;
        if (row > 0) {
            // Clearing the anchor chain leaves the row placed only by this absolute position: with
            // 20-pixel rows, the third row sits at origin.y + 40.
            sprite->GetPlacement().positions = {};
            sprite->GetPlacement().positions[0] = {origin.x, origin.y + top};
        }
        top += static_cast<float>(sprite->GetHeight());
        sprites_.push_back(sprite);
    }
}

// The first row is dark for an even number of items, so that without
// scrolling the row above the bottom one is always dark.
const RefCounterPtr<Texture>& DropdownBackgrounds::ChooseImage(int row, int rowCount, int itemCount) const {
    if (row == rowCount - 1) {
        return images_.bottom;
    }
    const bool darkFirst = itemCount % 2 == 0;
    // Example with 5 items and 5 rows: darkFirst is false, so the rows are light, dark, light,
    // dark, bottom.
    return (row % 2 == 0) == darkFirst ? images_.dark : images_.light;
}

float DropdownBackgrounds::GetPitch() const {
    return sprites_.empty() ? 0.0f : static_cast<float>(sprites_.front()->GetHeight());
}

void DropdownBackgrounds::Draw() const {
    for (const RefCounterPtr<Sprite>& sprite : sprites_) {
        sprite->Draw();
    }
}

}  // namespace kol::impl
