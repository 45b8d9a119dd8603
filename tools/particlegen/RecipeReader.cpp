/*
 * Reads a particle-effect XML recipe into an EffectRecipe for the ".pyro" writer. The root's
 * children are sorted by element name into meshes, instances, shapes and emitters, keeping
 * document order within each kind. Emitters and layers call each other, since a layer can hold
 * sub-emitters. Each reader checks the names of its child elements and throws through
 * ThrowBadRecipe, with the element's path, on anything unknown, missing or unparsable. A frame is
 * either raw bytes or a PNG drawn with WritePngFrame.
 */
#include "tools/particlegen/RecipeReader.h"

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "tools/particlegen/PngFrame.h"

namespace kol::impl {

namespace {

// The curve elements of a layer and their places among its curves.
const std::map<std::string, int>& GetCurveIndices() {
    // Slots 11 and 18 to 21 have no element here, so those curves of a layer always stay empty.
    static const std::map<std::string, int> indices = {
        {"Rate", 0},           {"RateVariation", 1},  {"Life", 2},      {"LifeVariation", 3},
        {"Speed", 4},          {"SpeedVariation", 5}, {"Direction", 6}, {"Spread", 7},
        {"Size", 8},           {"SizeVariation", 9},  {"Spin", 10},     {"Red", 12},
        {"Green", 13},         {"Blue", 14},          {"Alpha", 15},    {"AccelerationX", 16},
        {"AccelerationY", 17},
    };
    return indices;
}

[[noreturn]] void ThrowBadRecipe(const XmlNode& node, const std::string& problem) {
    ThrowException("Particle recipe element \"" + node.GetPath() + "\": " + problem + ".");
}

template <typename Number>
Number ParseNumber(const XmlNode& node, const std::string& text, const std::string& what) {
    const std::optional<Number> value = ParseStrictNumber<Number>(text);
    if (!value) {
        ThrowBadRecipe(node, "\"" + text + "\" is no number for " + what);
    }
    return *value;
}

float FloatAttribute(const XmlNode& node, const std::string& name, float defaultValue) {
    bool missing = false;
    const std::string text = node.GetAttribute(name, {}, &missing);
    // A present attribute that is no number throws instead of taking the default.
    return missing ? defaultValue : ParseNumber<float>(node, text, name);
}

uint32_t IdAttribute(const XmlNode& node, const std::string& name) {
    bool missing = false;
    const std::string text = node.GetAttribute(name, {}, &missing);
    // An id has no default, so a missing one throws.
    if (missing) {
        ThrowBadRecipe(node, "\"" + name + "\" is missing");
    }
    return ParseNumber<uint32_t>(node, text, name);
}

// Three numbers separated by spaces.
std::array<uint32_t, 3> TripleAttribute(const XmlNode& node, const std::string& name) {
    std::istringstream words(node.GetAttribute(name));
    std::array<uint32_t, 3> triple{};
    for (uint32_t& index : triple) {
        std::string word;
        // Fewer than three words throws, and each word must parse whole as a number.
        if (!(words >> word)) {
            ThrowBadRecipe(node, "\"" + name + "\" needs three numbers");
        }
        index = ParseNumber<uint32_t>(node, word, name);
    }
    return triple;
}

// The "name" attribute, repeated up to "nameLength" bytes when that is given,
// so that a recipe can ask for each of the file's string-length forms.
std::string NameAttribute(const XmlNode& node) {
    const std::string name = node.GetAttribute("name");
    const int length = node.GetIntAttribute("nameLength", -1);
    // Any negative nameLength, including the default -1, leaves the name as written.
    if (length < 0) {
        return name;
    }
    // An empty name could never fill the length, so it is refused; the cap bounds the string a
    // recipe can ask for.
    if (name.empty() || length > (1 << 20)) {
        ThrowBadRecipe(node, "\"nameLength\" needs a name and at most 1048576 bytes");
    }
    std::string padded;
    // The name repeats until it is long enough and is then cut. So name "ab" with nameLength 5
    // gives "ababa", and nameLength 0 gives an empty name.
    while (padded.size() < static_cast<size_t>(length)) {
        padded += name;
    }
    padded.resize(length);
    return padded;
}

template <typename Visit>
void ForEachChild(const XmlNode& node, Visit visit) {
    for (RefCounterPtr<XmlNode> child = node.GetFirstChildElement(); child != nullptr;
         child = child->GetNextSiblingElement()) {
        visit(*child);
    }
}

CurveRecipe ReadCurve(const XmlNode& node) {
    CurveRecipe curve;
    curve.looping = node.GetAttribute("looping") == "true";
    bool noValue = false;
    // Only the presence of "value" is checked here; its number is parsed below.
    node.GetAttribute("value", {}, &noValue);
    if (!noValue) {
        // A "value" attribute stands for a key at time 0, placed before any Key children.
        curve.keys.emplace_back(0.0f, FloatAttribute(node, "value", 0.0f));
    }
    ForEachChild(node, [&](const XmlNode& key) {
        if (key.GetName() != "Key") {
            ThrowBadRecipe(key, "a curve holds only keys");
        }
        curve.keys.emplace_back(FloatAttribute(key, "time", 0.0f), FloatAttribute(key, "value", 0.0f));
    });
    return curve;
}

EmitterRecipe ReadEmitter(const XmlNode& node);

LayerRecipe ReadLayer(const XmlNode& node) {
    LayerRecipe layer;
    bool noShape = false;
    node.GetAttribute("shape", {}, &noShape);
    if (!noShape) {
        // Without a shape attribute, shapeId stays empty, and WriteLayer then writes a 0 word and
        // no id.
        layer.shapeId = IdAttribute(node, "shape");
    }
    layer.name = NameAttribute(node);
    layer.additive = node.GetAttribute("additive") == "true";
    layer.startTime = FloatAttribute(node, "start", 0.0f);
    layer.emitLength = FloatAttribute(node, "length", 0.0f);
    // Looping sets bit 1, the value 2; all other flag bits stay 0.
    layer.flagBits = node.GetAttribute("looping") == "true" ? 2u : 0u;
    ForEachChild(node, [&](const XmlNode& child) {
        const auto curve = GetCurveIndices().find(child.GetName());
        if (curve != GetCurveIndices().end()) {
            // A later element with the same curve name replaces the earlier one.
            layer.curves[curve->second] = ReadCurve(child);
        } else if (child.GetName() == "Emitter") {
            // ReadEmitter recurses here, so layers and emitters nest as deep as the recipe goes.
            layer.subEmitters.push_back(ReadEmitter(child));
        } else if (child.GetName() == "Instance") {
            layer.instanceIds.push_back(IdAttribute(child, "id"));
        } else {
            ThrowBadRecipe(child, "unknown in a layer");
        }
    });
    return layer;
}

EmitterRecipe ReadEmitter(const XmlNode& node) {
    EmitterRecipe emitter;
    emitter.name = NameAttribute(node);
    ForEachChild(node, [&](const XmlNode& child) {
        if (child.GetName() != "Layer") {
            ThrowBadRecipe(child, "an emitter holds only layers");
        }
        emitter.layers.push_back(ReadLayer(child));
    });
    return emitter;
}

std::string ReadFrame(const XmlNode& node) {
    bool notRaw = false;
    const std::string raw = node.GetAttribute("raw", {}, &notRaw);
    // When "raw" is present its text is the frame's bytes unchanged, and width, height, colour and
    // form are not read.
    if (!notRaw) {
        return raw;
    }
    FrameRecipe frame;
    frame.width = node.GetIntAttribute("width", frame.width);
    frame.height = node.GetIntAttribute("height", frame.height);
    const std::string color = node.GetAttribute("color", "FFFFFFFF");
    const std::optional<uint32_t> value = ParseStrictNumber<uint32_t>(color, 16);
    // Exactly eight digits, so "FF000080" gives red 255, green and blue 0, and alpha 128.
    if (color.size() != 8 || !value) {
        ThrowBadRecipe(node, "a colour is eight hexadecimal digits");
    }
    frame.color = *value;
    // Any form other than "disc" draws a filled square.
    frame.disc = node.GetAttribute("form", "disc") == "disc";
    return WritePngFrame(frame);
}

ShapeRecipe ReadShape(const XmlNode& node) {
    ShapeRecipe shape;
    shape.id = IdAttribute(node, "id");
    shape.name = NameAttribute(node);
    ForEachChild(node, [&](const XmlNode& child) {
        if (child.GetName() != "Frame") {
            ThrowBadRecipe(child, "a shape holds only frames");
        }
        shape.frames.push_back(ReadFrame(child));
    });
    return shape;
}

MeshRecipe::Group ReadGroup(const XmlNode& node) {
    MeshRecipe::Group group;
    ForEachChild(node, [&](const XmlNode& child) {
        if (child.GetName() == "Coord") {
            group.coords.emplace_back(FloatAttribute(child, "u", 0.0f), FloatAttribute(child, "v", 0.0f));
        } else if (child.GetName() == "Triple") {
            group.triples.push_back(TripleAttribute(child, "coords"));
        } else {
            ThrowBadRecipe(child, "unknown in a group");
        }
    });
    return group;
}

MeshRecipe ReadMesh(const XmlNode& node) {
    MeshRecipe mesh;
    mesh.id = IdAttribute(node, "id");
    mesh.name = NameAttribute(node);
    ForEachChild(node, [&](const XmlNode& child) {
        if (child.GetName() == "Point") {
            mesh.points.push_back({FloatAttribute(child, "x", 0.0f), FloatAttribute(child, "y", 0.0f),
                                   FloatAttribute(child, "z", 0.0f)});
        } else if (child.GetName() == "Face") {
            mesh.faces.push_back(TripleAttribute(child, "points"));
        } else if (child.GetName() == "Group") {
            mesh.groups.push_back(ReadGroup(child));
        } else {
            ThrowBadRecipe(child, "unknown in a mesh");
        }
    });
    return mesh;
}

}  // namespace

EffectRecipe ReadEffectRecipe(const XmlNode& root) {
    if (root.GetName() != "ParticleEffects") {
        ThrowBadRecipe(root, "the root of a recipe is ParticleEffects");
    }
    EffectRecipe recipe;
    // The order between kinds is lost, since each kind goes into its own list.
    ForEachChild(root, [&](const XmlNode& child) {
        const std::string& name = child.GetName();
        if (name == "Mesh") {
            recipe.meshes.push_back(ReadMesh(child));
        } else if (name == "Instance") {
            recipe.instances.push_back({IdAttribute(child, "id"), IdAttribute(child, "mesh")});
        } else if (name == "Shape") {
            recipe.shapes.push_back(ReadShape(child));
        } else if (name == "Emitter") {
            recipe.emitters.push_back(ReadEmitter(child));
        } else {
            ThrowBadRecipe(child, "unknown in a recipe");
        }
    });
    return recipe;
}

}  // namespace kol::impl
