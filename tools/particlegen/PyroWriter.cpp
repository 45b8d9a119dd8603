/*
 * Serialises an EffectRecipe into ".pyro" bytes: an id and a version, then counted lists of
 * meshes, instances, shapes and emitters, then a trailer of 13 zero words. PyroOutput appends
 * little-endian words, floats by their bit pattern and length-prefixed strings to one buffer. The
 * Write functions call it in a fixed order and fill every field the recipe lacks with zeros or
 * empty curves; layers and emitters recurse through sub-emitters. MakeBrokenPyroVariants copies a
 * finished file and changes one word or its length.
 */
#include "tools/particlegen/PyroWriter.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace kol::impl {

namespace {

constexpr uint32_t kFileId = 0x4F525950;
constexpr uint32_t kFileVersion = 0x24000;
// The trailer is the 13 zero words that close every file, 52 bytes.
constexpr size_t kTrailerBytes = 13 * 4;

class PyroOutput {
public:
    void Word(uint32_t value) {
        // Least significant byte first.
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(static_cast<char>(value >> (8 * i)));
        }
    }
    void Words(int count) {
        for (int i = 0; i < count; ++i) {
            Word(0);
        }
    }
    void Float(float value) {
        uint32_t word;
        // memcpy keeps the float's exact bits without reading a float through an integer type.
        std::memcpy(&word, &value, sizeof word);
        Word(word);
    }
    void Byte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void Count(size_t count) { Word(static_cast<uint32_t>(count)); }
    void Bytes(const std::string& data) { bytes_ += data; }
    // The shortest of the three length forms.
    void String(const std::string& text) {
        const size_t length = text.size();
        // Lengths below 255 take one byte. Lengths up to 0xFFFD take 255 and then two bytes, low
        // byte first, so 300 becomes FF 2C 01. Longer lengths take FF FF FF and a full word.
        if (length < 255) {
            Byte(static_cast<uint8_t>(length));
        } else if (length < 0xFFFE) {
            Byte(255);
            Byte(length & 0xFF);
            Byte((length >> 8) & 0xFF);
        } else {
            Byte(255);
            Byte(0xFF);
            Byte(0xFF);
            Count(length);
        }
        Bytes(text);
    }
    void Curve(const CurveRecipe& curve) {
        // Each key takes seven words: time, value and five zeros. An empty curve is just its zero
        // count and its looping word, two words in all.
        Count(curve.keys.size());
        for (const auto& [time, value] : curve.keys) {
            Float(time);
            Float(value);
            Words(5);
        }
        Word(curve.looping ? 1 : 0);
    }
    void EmptyCurves(int count) {
        for (int i = 0; i < count; ++i) {
            Curve({});
        }
    }

    // The buffer is moved out, so take it only once.
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

void WriteEmitter(PyroOutput& out, const EmitterRecipe& emitter);

void WriteLayer(PyroOutput& out, const LayerRecipe& layer) {
    // A 1 word announces the shape id that follows; 0 means no id is written.
    out.Word(layer.shapeId.has_value() ? 1 : 0);
    if (layer.shapeId.has_value()) {
        out.Word(*layer.shapeId);
    }
    out.String(layer.name);
    out.Word(layer.additive ? 1 : 0);
    out.Float(layer.startTime);
    out.Float(layer.emitLength);
    out.Words(2);
    out.Word(layer.flagBits);
    out.Count(0);  // points
    out.Words(2);
    // All kLayerCurveCount curves are written, so unused slots still take two words each.
    for (const CurveRecipe& curve : layer.curves) {
        out.Curve(curve);
    }
    out.EmptyCurves(1);
    out.Words(2);
    out.EmptyCurves(3);
    out.Count(layer.subEmitters.size());
    for (const EmitterRecipe& sub : layer.subEmitters) {
        WriteEmitter(out, sub);
    }
    out.Words(4);
    out.EmptyCurves(9);
    out.Count(layer.instanceIds.size());
    for (const uint32_t id : layer.instanceIds) {
        out.Word(id);
        // After its id, each instance reference carries a fixed 1.0 and two zero words.
        out.Float(1.0f);
        out.Words(2);
    }
    out.Words(2);
    out.EmptyCurves(3);
    out.Words(2);
}

void WriteEmitter(PyroOutput& out, const EmitterRecipe& emitter) {
    out.EmptyCurves(15);
    out.Words(2);
    out.EmptyCurves(1);
    // Every word and curve here comes in a fixed order, and moving any call shifts all later bytes
    // of the file.
    out.Count(emitter.layers.size());
    for (const LayerRecipe& layer : emitter.layers) {
        WriteLayer(out, layer);
    }
    out.String(emitter.name);
    out.Words(4 + 5 + 1);
    out.EmptyCurves(3);
    out.Words(2);
}

void WriteMesh(PyroOutput& out, const MeshRecipe& mesh) {
    out.Word(1);  // a geometry object
    out.Word(mesh.id);
    out.String(mesh.name);
    out.Words(12);
    out.Count(mesh.points.size());
    for (const auto& point : mesh.points) {
        for (const float value : point) {
            out.Float(value);
        }
    }
    out.Count(mesh.faces.size());
    for (const auto& face : mesh.faces) {
        for (const uint32_t index : face) {
            out.Word(index);
        }
    }
    out.Count(mesh.groups.size());
    for (const MeshRecipe::Group& group : mesh.groups) {
        out.Count(group.coords.size());
        for (const auto& [u, v] : group.coords) {
            out.Float(u);
            out.Float(v);
        }
        out.Count(group.triples.size());
        for (const auto& triple : group.triples) {
            for (const uint32_t index : triple) {
                out.Word(index);
            }
        }
    }
    out.Word(0);  // no material
}

void WriteShape(PyroOutput& out, const ShapeRecipe& shape) {
    // The frame count comes before the name and id, while the frames themselves follow them.
    out.Count(shape.frames.size());
    out.String(shape.name);
    out.Word(shape.id);
    for (const std::string& frame : shape.frames) {
        // Each frame is its byte length, then its bytes, then two zero words.
        out.Count(frame.size());
        out.Bytes(frame);
        out.Words(2);
    }
    out.Words(2);
    out.Byte(0);
    out.Byte(0);
}

std::string WithWord(std::string file, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        // The file is taken by value, so each variant changes its own copy.
        file[offset + i] = static_cast<char>(value >> (8 * i));
    }
    return file;
}

}  // namespace

std::string WritePyroFile(const EffectRecipe& recipe) {
    PyroOutput out;
    out.Word(kFileId);
    out.Word(kFileVersion);
    out.Count(0);  // images
    out.Count(0);  // materials
    out.Count(recipe.meshes.size());
    for (const MeshRecipe& mesh : recipe.meshes) {
        WriteMesh(out, mesh);
    }
    out.Count(recipe.instances.size());
    for (const InstanceRecipe& instance : recipe.instances) {
        out.Word(instance.id);
        out.Word(instance.meshId);
        out.Words(3);
    }
    out.Count(recipe.shapes.size());
    for (const ShapeRecipe& shape : recipe.shapes) {
        WriteShape(out, shape);
    }
    out.Count(recipe.emitters.size());
    for (const EmitterRecipe& emitter : recipe.emitters) {
        WriteEmitter(out, emitter);
    }
    out.Words(13);
    return out.Take();
}

std::vector<std::pair<std::string, std::string>> MakeBrokenPyroVariants(const std::string& file) {
    std::vector<std::pair<std::string, std::string>> variants;
    // Files shorter than the trailer plus the id and version words, 60 bytes, give no variants.
    if (file.size() < kTrailerBytes + 8) {
        return variants;
    }
    // Dropping two bytes ends the file inside the trailer.
    variants.emplace_back("cut_in_trailer", file.substr(0, file.size() - 2));
    variants.emplace_back("extra_byte", file + '\0');
    variants.emplace_back("old_version", WithWord(file, 4, kFileVersion - 1));
    variants.emplace_back("new_version", WithWord(file, 4, kFileVersion + 1));
    variants.emplace_back("wrong_id", WithWord(file, 0, kFileId + 1));
    // An empty file whose emitter count promises far more than follows.
    PyroOutput huge;
    huge.Word(kFileId);
    huge.Word(kFileVersion);
    // Five zero counts, for images, materials, meshes, instances and shapes as WritePyroFile
    // orders them, come before the emitter count.
    huge.Words(5);
    huge.Word(0xFFFFFFFF);
    huge.Words(13);
    variants.emplace_back("huge_emitter_count", huge.Take());
    return variants;
}

}  // namespace kol::impl
