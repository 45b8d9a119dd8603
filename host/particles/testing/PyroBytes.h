#pragma once

// Byte-exact ".pyro" files for tests: the layout's pieces, so that a test can
// build a valid file of known size and then break it where it wants.
//
//   PyroBytes file;
//   file.Header().EmptyScene().Count(0).Count(1);
//   file.Emitter("E", {PyroBytes::MinimalLayer()});
//   file.Trailer();

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace host::particles::testing {

class PyroBytes {
public:
    static constexpr uint32_t kId = 0x4F525950;
    static constexpr uint32_t kVersion = 0x24000;

    PyroBytes& Word(uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>(value >> (8 * i)));
        }
        return *this;
    }
    PyroBytes& Float(float value) {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        return Word(word);
    }
    PyroBytes& Words(int count, uint32_t value = 0) {
        for (int i = 0; i < count; ++i) {
            Word(value);
        }
        return *this;
    }
    PyroBytes& Count(uint32_t count) { return Word(count); }
    PyroBytes& Byte(uint8_t value) {
        bytes.push_back(static_cast<char>(value));
        return *this;
    }
    PyroBytes& Bytes(const std::string& data) {
        bytes += data;
        return *this;
    }
    // The shortest length form: one byte below 255, then 255 and 16 bits
    // below 0xFFFE, else 255, 0xFFFF and 32 bits.
    PyroBytes& String(const std::string& text) {
        const uint32_t length = static_cast<uint32_t>(text.size());
        if (length < 255) {
            Byte(static_cast<uint8_t>(length));
        } else if (length < 0xFFFE) {
            Byte(255).Byte(length & 0xFF).Byte(length >> 8);
        } else {
            Byte(255).Byte(0xFF).Byte(0xFF).Word(length);
        }
        return Bytes(text);
    }
    // A curve of (time, value) keys.
    PyroBytes& Curve(const std::vector<std::pair<float, float>>& keys = {}, bool looping = false) {
        Count(static_cast<uint32_t>(keys.size()));
        for (const auto& [time, value] : keys) {
            Float(time).Float(value).Words(5);
        }
        return Word(looping ? 1 : 0);
    }
    PyroBytes& EmptyCurves(int count) {
        for (int i = 0; i < count; ++i) {
            Curve();
        }
        return *this;
    }

    PyroBytes& Header(uint32_t version = kVersion) { return Word(kId).Word(version); }
    PyroBytes& EmptyScene() { return Count(0).Count(0).Count(0).Count(0); }
    PyroBytes& Trailer() { return Words(13); }

    // An emitter record whose layers are given as finished bytes.
    PyroBytes& Emitter(const std::string& name, const std::vector<std::string>& layers = {}) {
        EmptyCurves(15).Words(2).EmptyCurves(1).Count(static_cast<uint32_t>(layers.size()));
        for (const std::string& layer : layers) {
            Bytes(layer);
        }
        return String(name).Words(4).Words(5).Word(0).EmptyCurves(3).Words(2);
    }

    // The parts of a layer record; every curve empty unless given.
    struct Layer {
        bool hasShape = false;
        uint32_t shapeId = 0;
        bool additive = false;
        float startTime = 0.0f;
        float emitLength = 0.0f;
        uint32_t flagBits = 0;
        // The eleven curve pairs in their order, as finished bytes; empty ones are written empty.
        std::vector<std::string> curvePairs;
        std::vector<std::string> subEmitters;  // finished emitter records
        std::vector<uint32_t> instanceIds;
    };

    static std::string LayerRecord(const Layer& layer) {
        PyroBytes out;
        out.Word(layer.hasShape ? 1 : 0);
        if (layer.hasShape) {
            out.Word(layer.shapeId);
        }
        out.String("").Word(layer.additive ? 1 : 0).Float(layer.startTime).Float(layer.emitLength);
        out.Words(2).Word(layer.flagBits).Count(0).Words(2);
        for (size_t i = 0; i < 11; ++i) {
            if (i < layer.curvePairs.size() && !layer.curvePairs[i].empty()) {
                out.Bytes(layer.curvePairs[i]);
            } else {
                out.EmptyCurves(2);
            }
        }
        out.EmptyCurves(1).Words(2).EmptyCurves(3).Count(static_cast<uint32_t>(layer.subEmitters.size()));
        for (const std::string& sub : layer.subEmitters) {
            out.Bytes(sub);
        }
        out.Words(4).EmptyCurves(9).Count(static_cast<uint32_t>(layer.instanceIds.size()));
        for (const uint32_t id : layer.instanceIds) {
            out.Word(id).Float(1.0f).Word(0).Word(0);
        }
        out.Words(2).EmptyCurves(3).Words(2);
        return out.bytes;
    }
    static std::string MinimalLayer() { return LayerRecord({}); }
    // Two curves holding constant values.
    static std::string ConstantPair(float first, float second) {
        PyroBytes out;
        out.Curve({{0.0f, first}}).Curve({{0.0f, second}});
        return out.bytes;
    }
    static std::string EmitterRecord(const std::string& name, const std::vector<std::string>& layers = {}) {
        PyroBytes out;
        out.Emitter(name, layers);
        return out.bytes;
    }

    std::string bytes;
};

}  // namespace host::particles::testing
