/*
 * Draws the contact sheet onto one image: a grid of eight columns of fixed-size cells for the
 * images, then each font strip below the grid. The sheet's height is worked out first with the
 * same line cutting that the drawing pass uses later, so the two passes must stay in step or the
 * strips overrun the sheet. Each image is shrunk by a whole factor to fit its cell, centred on a
 * checkerboard and labelled with its name. Each strip is cut into pieces no wider than the sheet's
 * inner width, and each piece is laid on a dark band.
 */
#include "tools/kolart/ContactSheet.h"

#include <algorithm>

#include "tools/kolart/BitmapFontBuilder.h"

namespace kol::impl {
namespace {

constexpr int32_t kColumns = 8;
constexpr int32_t kPicture = 128;
constexpr int32_t kMargin = 8;
constexpr int32_t kLabelHeight = 18;
constexpr int32_t kLabelSize = 11;
// Each cell is 136 pixels wide and 154 high: the picture, the label band and one margin, so the
// margins between neighbours come from the cells themselves.
constexpr int32_t kCellWidth = kPicture + kMargin;
constexpr int32_t kCellHeight = kPicture + kLabelHeight + kMargin;
// 8 cells of 136 plus one closing margin make a sheet 1096 pixels wide.
constexpr int32_t kSheetWidth = kColumns * kCellWidth + kMargin;
constexpr uint32_t kBackground = 0xF4F1EAFF;
constexpr uint32_t kLabelColour = 0x303040;

void DrawCheckerboard(ArtImage& sheet, const IntRect& area) {
    constexpr int32_t kSquare = 8;
    for (int32_t y = area.top; y < area.bottom; y += kSquare) {
        for (int32_t x = area.left; x < area.right; x += kSquare) {
            // The colour is counted from the area's own corner, so every cell starts with the same
            // light square whatever its place on the sheet.
            const bool dark = ((x - area.left) / kSquare + (y - area.top) / kSquare) % 2 == 1;
            // Squares are cut at the area's right and bottom edges, so a size that is not a
            // multiple of 8 still stays inside the cell.
            FillPixels(sheet, {x, y, std::min(x + kSquare, area.right), std::min(y + kSquare, area.bottom)},
                       dark ? 0xC8C8C8FF : 0xE8E8E8FF);
        }
    }
}

ArtImage FitIntoCell(const ArtImage& image) {
    // The factor is the ceiling of the larger side over 128: a 300 by 100 image gives (300 + 127)
    // / 128 = 3 and becomes about 100 by 33; images of 128 or less give 1 (or 0 when empty) and
    // are returned unshrunk.
    const int32_t factor = (std::max(image.width, image.height) + kPicture - 1) / kPicture;
    return factor > 1 ? ShrinkImage(image, factor) : image;
}

// Cuts the strip into full-height pieces from left to right, the last one narrower when the width
// does not divide; a strip of width 0 gives no pieces.
std::vector<IntRect> CutStripIntoLines(const ArtImage& strip, int32_t width) {
    std::vector<IntRect> lines;
    for (int32_t left = 0; left < strip.width; left += width) {
        lines.push_back({left, 0, std::min(left + width, strip.width), strip.height});
    }
    return lines;
}

}  // namespace

ArtImage BuildContactSheet(const std::vector<ArtSprite>& images, const std::vector<ArtSprite>& fontStrips,
                           const std::string& labelFontFile) {
    // Rows are rounded up, so 9 images take two rows; no images take none.
    const int32_t rows = (static_cast<int32_t>(images.size()) + kColumns - 1) / kColumns;
    // The inner width, 1096 minus two margins, is 1080 pixels per strip piece.
    const int32_t lineWidth = kSheetWidth - 2 * kMargin;
    // Each strip adds its label band plus, per piece, its height and a margin, exactly as the
    // drawing loop below advances.
    int32_t height = kMargin + rows * kCellHeight;
    for (const ArtSprite& strip : fontStrips) {
        height += kLabelHeight + static_cast<int32_t>(CutStripIntoLines(strip.image, lineWidth).size()) *
                                     (strip.image.height + kMargin);
    }
    ArtImage sheet(kSheetWidth, height);
    FillPixels(sheet, {0, 0, sheet.width, sheet.height}, kBackground);

    for (size_t i = 0; i < images.size(); ++i) {
        const int32_t left = kMargin + static_cast<int32_t>(i % kColumns) * kCellWidth;
        const int32_t top = kMargin + static_cast<int32_t>(i / kColumns) * kCellHeight;
        const ArtImage picture = FitIntoCell(images[i].image);
        DrawCheckerboard(sheet, {left, top, left + kPicture, top + kPicture});
        // Centres the shrunk picture in the 128-pixel square; odd leftovers put the extra pixel on
        // the right or bottom.
        BlendPixels(picture, sheet, left + (kPicture - picture.width) / 2,
                    top + (kPicture - picture.height) / 2);
        // The label's baseline sits 5 pixels above the bottom of the label band, 141 pixels below
        // the cell's top.
        DrawText(sheet, labelFontFile, kLabelSize, left, top + kPicture + kLabelHeight - 5, images[i].name,
                 kLabelColour);
    }

    int32_t top = kMargin + rows * kCellHeight;
    for (const ArtSprite& strip : fontStrips) {
        // The same baseline rule as the image labels, measured from the top of the strip's label
        // band.
        DrawText(sheet, labelFontFile, kLabelSize, kMargin, top + kLabelHeight - 5, strip.name, kLabelColour);
        top += kLabelHeight;
        for (const IntRect& line : CutStripIntoLines(strip.image, lineWidth)) {
            // The dark band behind each piece makes the strip's white glyphs visible where their
            // alpha lets the band show through.
            FillPixels(sheet, {kMargin, top, kMargin + line.Width(), top + line.Height()}, 0x404050FF);
            ArtImage piece(line.Width(), line.Height());
            CopyPixels(strip.image, line, piece, 0, 0);
            BlendPixels(piece, sheet, kMargin, top);
            top += line.Height() + kMargin;
        }
    }
    return sheet;
}

}  // namespace kol::impl
