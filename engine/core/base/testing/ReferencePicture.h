#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kol::testing {

// A picture as rows of pixels, top row first. Each pixel is `channels` bytes: red, green, blue and, with
// four channels, alpha.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                       static_cast<size_t>(channels)];
    }
};

// The PNG file as a picture of the given number of channels (3 or 4); an empty picture when it cannot
// be read.
Picture ReadPng(const std::string& path, int channels);
// Writes the picture as a PNG file with its channels; false on failure.
bool WritePng(const std::string& path, const Picture& picture);

// The largest difference of the red, green and blue channels of two pixels.
int ChannelDistance(const uint8_t* a, const uint8_t* b);

// How far a picture may stray from its reference: how many pixels may differ by more than how much in
// red, green or blue. The default asks for equal bytes.
struct PictureTolerance {
    int channelDistance = 0;
    int differingPixels = 0;
};

// Compares the red, green and blue of a picture with those of a reference picture of the same size and
// reports how many pixels differ beyond the tolerance and the first of them; name says which reference.
void ExpectPictureMatches(const Picture& picture, const Picture& reference, const std::string& name,
                          const PictureTolerance& tolerance = {});

// Compares a picture with the reference PNG at the path as ExpectPictureMatches does. With
// KOL_UPDATE_GOLDEN=1 it rewrites the reference instead and skips the test (look at the new picture before
// committing it); with CI set too, the test fails.
void ExpectReferencePicture(const std::string& path, const Picture& picture,
                            const PictureTolerance& tolerance = {});

}  // namespace kol::testing
