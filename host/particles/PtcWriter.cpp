/*
 * Serializes a PtcFolder tree into one little-endian byte string: a four-character magic, two
 * 16-bit header words (1 and 0), then the root folder, written depth-first. Write starts out_
 * afresh and moves it out, so each call builds its own buffer. Folder recurses into sub-folders
 * and passes leaf entries to Emitter, which writes each particle type through Type. Every number
 * goes through U8, U16 and U32, which put the low byte first, and floats are written as their raw
 * 32-bit pattern.
 */
#include <cstring>

#include "host/particles/PtcFile.h"

namespace host::particles {
namespace {

class PtcWriter {
public:
    std::string Write(const PtcFolder& root) {
        out_ = "KPTC";
        U16(1);
        U16(0);
        Folder(root);
        return std::move(out_);
    }

private:
    void Folder(const PtcFolder& folder) {
        U32(uint32_t(folder.entries.size()));
        for (const PtcEntry& entry : folder.entries) {
            // The tag byte is 1 for a folder and 2 for an emitter, and it tells a reader which of
            // the two bodies follows the name.
            U8(entry.isFolder ? 1 : 2);
            ShortText(entry.name);
            if (entry.isFolder) {
                Folder(entry.folder);
            } else {
                Emitter(entry.emitter);
            }
        }
    }

    void Emitter(const PtcEmitter& emitter) {
        Float(emitter.duration);
        Float(emitter.intervalStart);
        U8(emitter.loopMode);
        Float(emitter.scale);
        ShortText(emitter.staticAtlas);
        // The atlas size is written only when a static atlas is named, so after an empty name the
        // two 16-bit fields are absent.
        if (!emitter.staticAtlas.empty()) {
            U16(emitter.atlasWidth);
            U16(emitter.atlasHeight);
        }
        U8(uint8_t(emitter.types.size()));
        for (const PtcParticleType& type : emitter.types) {
            // Whether the emitter has an atlas decides the frame layout of every type below it.
            Type(type, !emitter.staticAtlas.empty());
        }
    }

    void Type(const PtcParticleType& type, bool staticAtlas) {
        U8(type.intense ? 1 : 0);
        for (float value : {type.rate, type.life, type.speed, type.direction, type.spread, type.gravity,
                            type.sizeStart, type.sizeEnd}) {
            Float(value);
        }
        // Each colour goes out as four raw bytes, in the array's own order.
        out_.append(reinterpret_cast<const char*>(type.colorStart.data()), 4);
        out_.append(reinterpret_cast<const char*>(type.colorEnd.data()), 4);
        U16(uint16_t(type.frames.size()));
        for (const PtcFrame& frame : type.frames) {
            // With a static atlas, a frame is a rectangle inside it (x, y, width, height). Without
            // one, a frame carries its own image bytes after a 32-bit length.
            if (staticAtlas) {
                U16(frame.x);
                U16(frame.y);
            }
            U16(frame.width);
            U16(frame.height);
            if (!staticAtlas) {
                U32(uint32_t(frame.image.size()));
                out_ += frame.image;
            }
        }
    }

    void ShortText(const std::string& text) {
        U8(uint8_t(text.size()));
        out_.append(text, 0, 255);
    }
    void Float(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void U8(uint8_t value) { out_ += char(value); }
    // Low byte first, so 0x1234 is written as 0x34 and then 0x12.
    void U16(uint16_t value) {
        U8(uint8_t(value));
        U8(uint8_t(value >> 8));
    }
    void U32(uint32_t value) {
        U16(uint16_t(value));
        U16(uint16_t(value >> 16));
    }

    std::string out_;
};

}  // namespace

std::string WritePtcFile(const PtcFolder& root) {
    return PtcWriter().Write(root);
}

}  // namespace host::particles
