/*
 * Turns a ".ptc" recipe XML tree into a host::particles PtcFolder, then checks the result by
 * writing it with WritePtcFile and reading it back with ReadPtcFile. Folders nest and hold folders
 * and emitters in document order. An emitter holds particle types, and a type holds frames: raw
 * bytes, PNGs drawn here, or rectangles of a shared atlas when the emitter names one. Every
 * refused value throws through ThrowBadRecipe, naming the element's path. MakeBrokenPtcVariants
 * works on finished bytes, patching single words or the length.
 */
#include "tools/particlegen/PtcRecipe.h"

#include <cstring>
#include <optional>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "tools/particlegen/PngFrame.h"

namespace kol::impl {

namespace {

using namespace host::particles;

[[noreturn]] void ThrowBadRecipe(const XmlNode& node, const std::string& problem) {
    ThrowException("Particle recipe element \"" + node.GetPath() + "\": " + problem + ".");
}

// A missing attribute gives the default; a present one that ParseStrictNumber rejects throws
// instead.
float FloatAttribute(const XmlNode& node, const std::string& name, float defaultValue) {
    bool missing = false;
    const std::string text = node.GetAttribute(name, {}, &missing);
    if (missing) {
        return defaultValue;
    }
    const std::optional<float> value = ParseStrictNumber<float>(text);
    if (!value) {
        ThrowBadRecipe(node, "\"" + text + "\" is no number for " + name);
    }
    return *value;
}

uint16_t SideAttribute(const XmlNode& node, const std::string& name, int defaultValue) {
    const int value = node.GetIntAttribute(name, defaultValue);
    // Sides run from 0 to kPtcMaxFrameSide so that they fit the uint16_t fields they fill.
    if (value < 0 || value > kPtcMaxFrameSide) {
        ThrowBadRecipe(node, "\"" + name + "\" is out of range");
    }
    return uint16_t(value);
}

// Eight hexadecimal digits, red first, alpha last.
uint32_t ColorAttribute(const XmlNode& node, const std::string& name) {
    const std::string text = node.GetAttribute(name, "FFFFFFFF");
    const std::optional<uint32_t> color = ParseStrictNumber<uint32_t>(text, 16);
    // The length check refuses text that parses but has fewer or more digits. "FF000080" gives red
    // 255, green and blue 0, and alpha 128.
    if (text.size() != 8 || !color) {
        ThrowBadRecipe(node, "a colour is eight hexadecimal digits");
    }
    return *color;
}

// Splits the word a byte at a time, highest byte first, into red, green, blue and alpha.
PtcColor ToPtcColor(uint32_t color) {
    return {uint8_t(color >> 24), uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)};
}

template <typename Visit>
void ForEachChild(const XmlNode& node, const std::string& expected, Visit visit) {
    for (RefCounterPtr<XmlNode> child = node.GetFirstChildElement(); child != nullptr;
         child = child->GetNextSiblingElement()) {
        // An element of any other name throws, so a misspelt element cannot pass unnoticed.
        if (child->GetName() != expected) {
            ThrowBadRecipe(*child, "expected " + expected);
        }
        visit(*child);
    }
}

PtcFrame ReadFrame(const XmlNode& node, bool staticAtlas) {
    PtcFrame frame;
    frame.width = SideAttribute(node, "width", 16);
    frame.height = SideAttribute(node, "height", 16);
    // An atlas frame only names its rectangle in the atlas, so no image is stored.
    if (staticAtlas) {
        frame.x = SideAttribute(node, "x", 0);
        frame.y = SideAttribute(node, "y", 0);
        return frame;
    }
    bool notRaw = false;
    const std::string raw = node.GetAttribute("raw", {}, &notRaw);
    // When "raw" is present its text becomes the image unchanged, so a recipe can supply bytes
    // that are not a PNG.
    if (!notRaw) {
        frame.image = raw;
        return frame;
    }
    FrameRecipe picture;
    // The drawn image defaults to the frame's size, but imageWidth and imageHeight can make it
    // differ.
    picture.width = node.GetIntAttribute("imageWidth", frame.width);
    picture.height = node.GetIntAttribute("imageHeight", frame.height);
    picture.color = ColorAttribute(node, "color");
    picture.disc = node.GetAttribute("form", "disc") == "disc";
    frame.image = WritePngFrame(picture);
    return frame;
}

PtcParticleType ReadType(const XmlNode& node, bool staticAtlas) {
    PtcParticleType type;
    type.intense = node.GetAttribute("intense") == "true";
    type.rate = FloatAttribute(node, "rate", 10.0f);
    type.life = FloatAttribute(node, "life", 1.0f);
    type.speed = FloatAttribute(node, "speed", 0.0f);
    type.direction = FloatAttribute(node, "direction", 90.0f);
    type.spread = FloatAttribute(node, "spread", 0.0f);
    type.gravity = FloatAttribute(node, "gravity", 0.0f);
    type.sizeStart = FloatAttribute(node, "sizeStart", 8.0f);
    // sizeEnd defaults to the sizeStart just read, so a type that gives only sizeStart keeps one
    // size.
    type.sizeEnd = FloatAttribute(node, "sizeEnd", type.sizeStart);
    type.colorStart = ToPtcColor(ColorAttribute(node, "colorStart"));
    // An empty or absent colorEnd reuses colorStart.
    type.colorEnd = node.GetAttribute("colorEnd").empty() ? type.colorStart
                                                          : ToPtcColor(ColorAttribute(node, "colorEnd"));
    ForEachChild(node, "Frame",
                 [&](const XmlNode& frame) { type.frames.push_back(ReadFrame(frame, staticAtlas)); });
    return type;
}

PtcEmitter ReadEmitter(const XmlNode& node) {
    PtcEmitter emitter;
    emitter.duration = FloatAttribute(node, "duration", 1.0f);
    emitter.intervalStart = FloatAttribute(node, "intervalStart", 0.0f);
    const std::string loop = node.GetAttribute("loop", "once");
    if (loop != "once" && loop != "repeat" && loop != "forever") {
        ThrowBadRecipe(node, "\"loop\" is once, repeat or forever");
    }
    // Any other text has already thrown above, so this chain only maps the three accepted words.
    emitter.loopMode = loop == "once" ? kPtcLoopOnce : loop == "repeat" ? kPtcLoopRepeat : kPtcLoopForever;
    emitter.scale = FloatAttribute(node, "scale", 1.0f);
    emitter.staticAtlas = node.GetAttribute("atlas");
    // The atlas sizes are read only when an atlas is named.
    if (!emitter.staticAtlas.empty()) {
        emitter.atlasWidth = SideAttribute(node, "atlasWidth", 0);
        emitter.atlasHeight = SideAttribute(node, "atlasHeight", 0);
    }
    ForEachChild(node, "Type", [&](const XmlNode& type) {
        emitter.types.push_back(ReadType(type, !emitter.staticAtlas.empty()));
    });
    return emitter;
}

PtcFolder ReadFolder(const XmlNode& node) {
    PtcFolder folder;
    for (RefCounterPtr<XmlNode> child = node.GetFirstChildElement(); child != nullptr;
         child = child->GetNextSiblingElement()) {
        PtcEntry entry;
        entry.name = child->GetAttribute("name");
        if (child->GetName() == "Folder") {
            entry.isFolder = true;
            entry.folder = ReadFolder(*child);
        } else if (child->GetName() == "Emitter") {
            entry.emitter = ReadEmitter(*child);
        } else {
            ThrowBadRecipe(*child, "a folder holds only folders and emitters");
        }
        folder.entries.push_back(std::move(entry));
    }
    return folder;
}

void PutWord(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        // Least significant byte first; the four bytes must already lie inside the string.
        bytes[offset + size_t(i)] = char(value >> (8 * i));
    }
}

}  // namespace

PtcFolder ReadPtcRecipe(const XmlNode& root) {
    if (root.GetName() != "PtcEffects") {
        ThrowBadRecipe(root, "a \".ptc\" recipe starts with PtcEffects");
    }
    PtcFolder folder = ReadFolder(root);
    // The recipe must give a file the library reads.
    const std::string bytes = WritePtcFile(folder);
    PtcFolder check;
    const std::string error =
        ReadPtcFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), check);
    if (!error.empty()) {
        ThrowBadRecipe(root, "the file would break the format: " + error);
    }
    return folder;
}

std::vector<std::pair<std::string, std::string>> MakeBrokenPtcVariants(const std::string& file) {
    std::vector<std::pair<std::string, std::string>> variants;
    // Each variant is a changed copy, and the original file is left as it is.
    variants.emplace_back("cut", file.substr(0, file.size() - 1));
    variants.emplace_back("extra_byte", file + '\0');
    std::string newer = file;
    newer[4] = 2;
    variants.emplace_back("newer_version", newer);
    std::string count = file;
    // The word at offset 8 becomes the largest count, far more entries than the bytes could hold.
    PutWord(count, 8, 0xFFFFFFFFu);
    variants.emplace_back("huge_count", count);
    // The first packed frame's length: after its width and height, the last word before its PNG signature.
    const size_t png = file.find("\x89PNG");
    if (png != std::string::npos && png >= 4) {
        std::string frame = file;
        // The frame then claims the whole file's length, more than remains after it. Files with no
        // PNG, or a PNG too near the start for a length word, get no such variant.
        PutWord(frame, png - 4, uint32_t(file.size()));
        variants.emplace_back("frame_too_long", frame);
    }
    return variants;
}

}  // namespace kol::impl
