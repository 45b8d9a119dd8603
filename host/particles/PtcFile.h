#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::particles {

// The content of a ".ptc" effect file (docs/ptc-format.md): folders of
// emitters; each emitter has one or more particle types whose pictures are
// either PNG frames that the library packs into atlases or rectangles of a
// ready-made ("static") atlas image.

// Packed frames: the size the frame takes in an atlas and its PNG bytes.
// Static-atlas frames: the rectangle inside the atlas image; no bytes.
struct PtcFrame {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::string image;
};

using PtcColor = std::array<uint8_t, 4>;  // red, green, blue, alpha

struct PtcParticleType {
    bool intense = false;    // drawn additively
    float rate = 0.0f;       // new particles per second
    float life = 1.0f;       // seconds
    float speed = 0.0f;      // units per second
    float direction = 0.0f;  // degrees, 0 to the right, 90 up
    float spread = 0.0f;     // degrees around the direction
    float gravity = 0.0f;    // units per second squared, downwards
    float sizeStart = 1.0f;  // units
    float sizeEnd = 1.0f;
    PtcColor colorStart = {255, 255, 255, 255};
    PtcColor colorEnd = {255, 255, 255, 255};
    std::vector<PtcFrame> frames;  // shown in turn over a particle's life
};

inline constexpr uint8_t kPtcLoopOnce = 0;
inline constexpr uint8_t kPtcLoopRepeat = 1;
inline constexpr uint8_t kPtcLoopForever = 2;

struct PtcEmitter {
    float duration = 1.0f;       // seconds of emission in one run
    float intervalStart = 0.0f;  // seconds simulated before the effect is first seen
    uint8_t loopMode = kPtcLoopOnce;
    float scale = 1.0f;
    std::string staticAtlas;  // empty: the frames are packed into atlases
    uint16_t atlasWidth = 0;  // the static atlas's size
    uint16_t atlasHeight = 0;
    std::vector<PtcParticleType> types;
};

struct PtcEntry;

struct PtcFolder {
    std::vector<PtcEntry> entries;
};

struct PtcEntry {
    std::string name;
    bool isFolder = false;
    PtcFolder folder;    // for a folder
    PtcEmitter emitter;  // for an emitter
};

// Limits that the reader enforces and the writer keeps.
inline constexpr int kPtcMaxFolderDepth = 16;
inline constexpr int kPtcMaxParticleTypes = 8;
inline constexpr int kPtcMaxFrames = 64;
inline constexpr int kPtcMaxFrameSide = 4096;
inline constexpr float kPtcMaxSeconds = 3600.0f;

// Reads a whole file. Every count, size and offset is checked against the bytes
// that are left before anything is made; an empty text means success, otherwise
// the text says what is wrong and where.
std::string ReadPtcFile(const uint8_t* data, size_t size, PtcFolder& root);

// The bytes of the file; the content must keep the reader's limits.
std::string WritePtcFile(const PtcFolder& root);

}  // namespace host::particles
