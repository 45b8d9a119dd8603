/*
 * Checks that FrameScaling, given a frame's size and a place's size, maps changed rectangles of a
 * frame into the place and copies only those into an image that still shows the old frame. The
 * result must equal what SDL_BlitScaled gives for the whole new frame. Frames are vectors of
 * 32-bit words in SDL's RGB888 layout, so the same vector serves both as an SDL surface and as the
 * byte-based PixelFrame. Each size case edits a few rectangles, scales the frame before and after
 * with SDL, then patches the "before" image rectangle by rectangle through ToPlace and Copy.
 */
#include "host/win/FrameScaling.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::win {
namespace {

// Pixels that differ at every place, 0x00RRGGBB.
std::vector<std::uint32_t> MakeFrame(int width, int height, std::uint32_t seed) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The pixel index is multiplied by a fixed odd multiplier and the seed is added. The
            // result is masked to 24 bits so the unused top byte stays zero. Neighbouring pixels
            // thus get unlike colours, and a copy taken from a wrong source pixel shows up as a
            // mismatch.
            pixels.push_back((static_cast<std::uint32_t>(y * width + x) * 2654435761u + seed) & 0xFFFFFF);
        }
    }
    return pixels;
}

// The frame scaled whole into a surface of the place's size by SDL.
std::vector<std::uint32_t> ScaleWithSdl(std::vector<std::uint32_t>& frame, int width, int height,
                                        int placeWidth, int placeHeight) {
    // The surface wraps the caller's vector rather than a copy of it, which is why frame is taken
    // by non-const reference. The pitch is width * 4 because the rows are packed.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), width, height, 32, width * 4,
                                                             SDL_PIXELFORMAT_RGB888);
    SDL_Surface* place =
        SDL_CreateRGBSurfaceWithFormat(0, placeWidth, placeHeight, 32, SDL_PIXELFORMAT_RGB888);
    EXPECT_EQ(SDL_BlitScaled(source, nullptr, place, nullptr), 0) << SDL_GetError();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(placeWidth) * placeHeight);
    for (int y = 0; y < placeHeight; ++y) {
        // The destination surface's pitch may exceed placeWidth * 4, so each row is located
        // through the pitch and copied out alone to give a tightly packed result.
        const auto* row = static_cast<const std::uint32_t*>(place->pixels) + y * place->pitch / 4;
        std::copy(row, row + placeWidth, pixels.begin() + static_cast<std::ptrdiff_t>(y) * placeWidth);
    }
    SDL_FreeSurface(place);
    SDL_FreeSurface(source);
    return pixels;
}

struct ScaleCase {
    int width;
    int height;
    int placeWidth;
    int placeHeight;
};

// A place showing the first frame takes the second frame's changed rectangles alone: it then
// shows what SDL's scaled blit of the whole second frame shows, and the rectangles scaled
// reach no pixel that shows only unchanged pixels.
TEST(FrameScalingTest, ChangedRectanglesScaledAloneShowWhatTheWholeFrameScaledShows) {
    const ScaleCase sizes[] = {
        {1024, 768, 965, 724}, {1024, 768, 1280, 960}, {96, 64, 61, 47}, {50, 40, 173, 95}};
    // Rectangles run from left/top inclusive to right/bottom exclusive. The third covers one
    // pixel, and the last ends exactly at the far corner of the smallest, 50x40 frame, so the
    // frame's edge is always part of the check.
    const std::vector<kol::IntRect> changed{{0, 0, 7, 5}, {13, 9, 30, 22}, {31, 3, 32, 4}, {40, 30, 50, 40}};
    for (const ScaleCase& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " into " +
                     std::to_string(size.placeWidth) + "x" + std::to_string(size.placeHeight));
        std::vector<std::uint32_t> before = MakeFrame(size.width, size.height, 1);
        std::vector<std::uint32_t> after = before;
        for (const kol::IntRect& rect : changed) {
            for (int y = rect.top; y < rect.bottom; ++y) {
                for (int x = rect.left; x < rect.right; ++x) {
                    // XOR with 0x808080 flips the top bit of each colour byte, so every pixel
                    // inside a rectangle is sure to change.
                    after[static_cast<std::size_t>(y) * size.width + x] ^= 0x808080;
                }
            }
        }
        std::vector<std::uint32_t> shown =
            ScaleWithSdl(before, size.width, size.height, size.placeWidth, size.placeHeight);
        const std::vector<std::uint32_t> expected =
            ScaleWithSdl(after, size.width, size.height, size.placeWidth, size.placeHeight);
        const FrameScaling scaling(size.width, size.height, size.placeWidth, size.placeHeight);
        const PixelFrame frame{reinterpret_cast<const std::uint8_t*>(after.data()), size.width, size.height,
                               size.width * 4};
        // Marks each place pixel that some placed rectangle covers, so it can be checked
        // afterwards.
        std::vector<bool> reached(shown.size(), false);
        for (const kol::IntRect& rect : changed) {
            const kol::IntRect placed = scaling.ToPlace(rect);
            // Copy writes only inside placed, reading from the new frame. The destination's byte
            // pitch is placeWidth * 4.
            scaling.Copy(frame, placed, reinterpret_cast<std::uint8_t*>(shown.data()), size.placeWidth * 4);
            for (int y = placed.top; y < placed.bottom; ++y) {
                for (int x = placed.left; x < placed.right; ++x) {
                    reached[static_cast<std::size_t>(y) * size.placeWidth + x] = true;
                }
            }
        }
        // The patched image must match SDL's blit of the whole new frame, pixel for pixel.
        EXPECT_TRUE(shown == expected);
        // The old image is scaled again because shown has been overwritten by the copies.
        const std::vector<std::uint32_t> old =
            ScaleWithSdl(before, size.width, size.height, size.placeWidth, size.placeHeight);
        std::size_t needless = 0;
        for (std::size_t pixel = 0; pixel < shown.size(); ++pixel) {
            // Counts covered pixels whose scaled value is the same in the old and new frames; the
            // test expects none of these.
            needless += reached[pixel] && old[pixel] == expected[pixel] ? 1 : 0;
        }
        EXPECT_EQ(needless, 0u);
    }
}

TEST(FrameScalingTest, TheWholeFrameScalesToTheWholePlace) {
    const FrameScaling scaling(1024, 768, 965, 724);
    EXPECT_EQ(scaling.ToPlace({0, 0, 1024, 768}), (kol::IntRect{0, 0, 965, 724}));
    // A rectangle of zero width must map to one of zero width in the place.
    EXPECT_EQ(scaling.ToPlace({10, 10, 10, 20}).Width(), 0);
}

}  // namespace
}  // namespace host::win
