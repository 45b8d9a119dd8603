#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kolvideo {

// A flat picture colour as Y', Cb and Cr bytes.
struct FlatColour {
    uint8_t y = 128;
    uint8_t cb = 128;
    uint8_t cr = 128;

    friend bool operator==(const FlatColour&, const FlatColour&) = default;
};

// What a test video holds. Frame k is filled with colours[k % colours.size()];
// the sound is a 440 Hz tone for its first toneSeconds, silence after.
struct TestVideoRecipe {
    std::string output;
    int frames = 0;
    int pictureWidth = 320;
    int pictureHeight = 240;
    int pictureX = 0;
    int pictureY = 0;
    int framesPerSecond = 25;
    // 420, 422 or 444.
    int chroma = 420;
    std::vector<FlatColour> colours{FlatColour{}};
    double soundSeconds = 0.0;
    int channels = 1;
    int rate = 44100;
    double toneSeconds = 0.0;
    // When not 0, the sample rate written into the sound header instead of the
    // encoded one: a damaged or hostile file.
    int declaredRate = 0;
    // A third logical stream that is neither picture nor sound.
    bool textStream = false;

    friend bool operator==(const TestVideoRecipe&, const TestVideoRecipe&) = default;
};

// Reads "OUTPUT [--frames N] [--picture WxH] [--offset X,Y] [--fps N] [--chroma 420|422|444]
// [--colours Y,CB,CR/Y,CB,CR...] [--sound SECONDS] [--channels N] [--rate HZ] [--tone SECONDS]
// [--declared-rate HZ] [--text-stream]". Throws std::invalid_argument with the problem.
TestVideoRecipe ParseTestVideoRecipe(const std::vector<std::string>& arguments);

// The usage text printed for bad arguments.
const char* GetTestVideoUsage();

}  // namespace kolvideo
