/*
 * Parses a ".ptc" byte buffer into a folder tree: a header, then recursive folders whose entries
 * are folders or emitters with their particle types and frames. Every read goes through Bytes,
 * which checks the bytes left before copying, so truncated input fails instead of overrunning.
 * Integers are little-endian. Fail keeps only the first error, with its byte offset. ReadPtcFile
 * clears the root before parsing and again on failure, so a caller never gets a partial tree.
 */
#include <cmath>
#include <cstring>

#include "host/particles/PtcFile.h"

namespace host::particles {
namespace {

// The most particles an emitter may keep alive: the sum of its types' rates times their lives.
constexpr float kMaxLivingParticles = 100000.0f;

// All methods share a single offset, so the order of reads in each method is the field order of
// the format.
class PtcReader {
public:
    PtcReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    std::string Read(PtcFolder& root) {
        if (!ReadHeader() || !ReadFolder(root, 0)) {
            return error_;
        }
        // Bytes left over after the root folder make the file invalid.
        if (offset_ != size_) {
            Fail("bytes after the root folder");
            return error_;
        }
        return {};
    }

private:
    bool ReadHeader() {
        // The size is checked first, so memcmp never reads past a short buffer.
        if (size_ < 4 || std::memcmp(data_, "KPTC", 4) != 0) {
            return Fail("not a .ptc file");
        }
        offset_ = 4;
        uint16_t version = 0;
        uint16_t flags = 0;
        if (!U16(version) || !U16(flags)) {
            return false;
        }
        // A nonzero flags word gives the same message, naming only the version.
        if (version != 1 || flags != 0) {
            return Fail("unsupported version " + std::to_string(version));
        }
        return true;
    }

    bool ReadFolder(PtcFolder& folder, int depth) {
        // The root is depth 0 and each nested folder adds 1, so depth 17 and beyond are rejected.
        if (depth > kPtcMaxFolderDepth) {
            return Fail("folders nested too deep");
        }
        uint32_t count = 0;
        if (!U32(count)) {
            return false;
        }
        // Nothing is reserved from the count: every entry is read before it is kept.
        for (uint32_t i = 0; i < count; ++i) {
            PtcEntry entry;
            if (!ReadEntry(entry, depth)) {
                return false;
            }
            folder.entries.push_back(std::move(entry));
        }
        return true;
    }

    bool ReadEntry(PtcEntry& entry, int depth) {
        uint8_t kind = 0;
        // Entry names are 1 to 255 bytes long.
        if (!U8(kind) || !ShortText(entry.name, 1)) {
            return false;
        }
        if (!IsPlainName(entry.name)) {
            return Fail("bad entry name");
        }
        if (kind == 1) {
            entry.isFolder = true;
            return ReadFolder(entry.folder, depth + 1);
        }
        if (kind == 2) {
            return ReadEmitter(entry.emitter);
        }
        return Fail("unknown entry kind " + std::to_string(kind));
    }

    bool ReadEmitter(PtcEmitter& emitter) {
        // Ranges: duration 0.001 to 3600 s, interval start 0 to 60 s, scale 0.001 to 100.
        if (!Float(emitter.duration, 0.001f, kPtcMaxSeconds) || !Float(emitter.intervalStart, 0.0f, 60.0f) ||
            !U8(emitter.loopMode) || !Float(emitter.scale, 0.001f, 100.0f) ||
            !ShortText(emitter.staticAtlas, 0)) {
            return false;
        }
        if (emitter.loopMode > kPtcLoopForever) {
            return Fail("bad loop mode");
        }
        if (!emitter.staticAtlas.empty()) {
            // Besides the plain-name rules, a static atlas name may not begin with a dot.
            if (!IsPlainName(emitter.staticAtlas) || emitter.staticAtlas[0] == '.') {
                return Fail("bad static atlas name");
            }
            // The atlas size is stored only when a static atlas is named.
            if (!Side(emitter.atlasWidth) || !Side(emitter.atlasHeight)) {
                return false;
            }
        }
        uint8_t typeCount = 0;
        if (!U8(typeCount)) {
            return false;
        }
        if (typeCount == 0 || typeCount > kPtcMaxParticleTypes) {
            return Fail("bad particle type count");
        }
        emitter.types.resize(typeCount);
        float living = 0.0f;
        for (PtcParticleType& type : emitter.types) {
            if (!ReadType(type, emitter)) {
                return false;
            }
            // The running sum is checked after each type. Example: 1000 * 60 = 60,000 plus a
            // second type's 50,000 exceeds 100,000 and fails. Each factor is bounded, so each
            // product stays finite.
            living += type.rate * type.life;
            if (living > kMaxLivingParticles) {
                return Fail("too many living particles");
            }
        }
        return true;
    }

    bool ReadType(PtcParticleType& type, const PtcEmitter& emitter) {
        uint8_t intense = 0;
        if (!U8(intense)) {
            return false;
        }
        if (intense > 1) {
            return Fail("bad intense flag");
        }
        type.intense = intense == 1;
        // The && chain stops at the first failed field, whose message Fail has already recorded.
        const bool numbers = Float(type.rate, 0.0f, kMaxLivingParticles) && Float(type.life, 0.001f, 60.0f) &&
                             Float(type.speed, -100000.0f, 100000.0f) &&
                             Float(type.direction, -3600.0f, 3600.0f) && Float(type.spread, 0.0f, 360.0f) &&
                             Float(type.gravity, -1e6f, 1e6f) && Float(type.sizeStart, 0.0f, 4096.0f) &&
                             Float(type.sizeEnd, 0.0f, 4096.0f) && Bytes(type.colorStart.data(), 4) &&
                             Bytes(type.colorEnd.data(), 4);
        if (!numbers) {
            return false;
        }
        uint16_t frameCount = 0;
        if (!U16(frameCount)) {
            return false;
        }
        if (frameCount == 0 || frameCount > kPtcMaxFrames) {
            return Fail("bad frame count");
        }
        type.frames.resize(frameCount);
        for (PtcFrame& frame : type.frames) {
            const bool read =
                emitter.staticAtlas.empty() ? ReadPackedFrame(frame) : ReadAtlasFrame(frame, emitter);
            if (!read) {
                return false;
            }
        }
        return true;
    }

    bool ReadPackedFrame(PtcFrame& frame) {
        uint32_t length = 0;
        if (!Side(frame.width) || !Side(frame.height) || !U32(length)) {
            return false;
        }
        // The stored length must fit in the remaining bytes before any copy is made.
        if (length == 0 || length > size_ - offset_) {
            return Fail("bad frame image length");
        }
        frame.image.assign(reinterpret_cast<const char*>(data_ + offset_), length);
        offset_ += length;
        return true;
    }

    bool ReadAtlasFrame(PtcFrame& frame, const PtcEmitter& emitter) {
        if (!U16(frame.x) || !U16(frame.y) || !Side(frame.width) || !Side(frame.height)) {
            return false;
        }
        // The uint16 operands are promoted to int, so the sum cannot wrap. Example: x 65535 with
        // width 4096 gives 69631, which exceeds any atlas width.
        if (frame.x + frame.width > emitter.atlasWidth || frame.y + frame.height > emitter.atlasHeight) {
            return Fail("frame outside its atlas");
        }
        return true;
    }

    static bool IsPlainName(const std::string& name) {
        // The pattern is built with length 3 so that the NUL byte is included. Names ".", ".." and
        // any name holding a slash, backslash or NUL are rejected.
        return name != "." && name != ".." &&
               name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
    }

    bool ShortText(std::string& text, int minimum) {
        uint8_t length = 0;
        if (!U8(length)) {
            return false;
        }
        // Entry names pass a minimum of 1 and the atlas name 0; either failure reports "empty
        // name".
        if (length < minimum) {
            return Fail("empty name");
        }
        text.resize(length);
        return Bytes(text.data(), length);
    }

    bool Side(uint16_t& value) {
        if (!U16(value)) {
            return false;
        }
        // Sides run from 1 to 4096.
        if (value == 0 || value > kPtcMaxFrameSide) {
            return Fail("bad size " + std::to_string(value));
        }
        return true;
    }

    bool Float(float& value, float minimum, float maximum) {
        uint32_t bits = 0;
        if (!U32(bits)) {
            return false;
        }
        // The four bytes are taken as a float's bits. NaN and infinities are rejected before the
        // range comparison.
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value) || value < minimum || value > maximum) {
            return Fail("number out of range");
        }
        return true;
    }

    bool U8(uint8_t& value) { return Bytes(&value, 1); }
    bool U16(uint16_t& value) {
        uint8_t bytes[2] = {};
        if (!Bytes(bytes, 2)) {
            return false;
        }
        value = uint16_t(bytes[0] | bytes[1] << 8);
        return true;
    }
    bool U32(uint32_t& value) {
        uint8_t bytes[4] = {};
        if (!Bytes(bytes, 4)) {
            return false;
        }
        value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                uint32_t(bytes[3]) << 24;
        return true;
    }
    bool Bytes(void* out, size_t count) {
        // Comparing against size_ - offset_ cannot overflow, since offset_ never exceeds size_.
        if (count > size_ - offset_) {
            return Fail("file ends early");
        }
        if (count > 0) {
            std::memcpy(out, data_ + offset_, count);
        }
        offset_ += count;
        return true;
    }

    bool Fail(const std::string& text) {
        // Later calls keep the first message, which is the one at the point where parsing stopped.
        if (error_.empty()) {
            error_ = text + " at byte " + std::to_string(offset_);
        }
        return false;
    }

    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
    std::string error_;
};

}  // namespace

std::string ReadPtcFile(const uint8_t* data, size_t size, PtcFolder& root) {
    // The root is cleared so that entries from earlier content are not mixed into the result.
    root = PtcFolder();
    std::string error = PtcReader(data, size).Read(root);
    if (!error.empty()) {
        root = PtcFolder();
    }
    return error;
}

}  // namespace host::particles
