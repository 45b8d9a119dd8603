#include "engine/ui/TObjectResourceKeys.h"

#include <array>

namespace kol {

namespace {

using enum NamedResourceKind;

// Kept beside the readers: TImage, TSpriteAni, TCursor and TTiledImage read
// "Source{ff}" through ImageSettings; TPackedImage through its index first;
// TButtonTheme appends the look's suffix and "_s" for the normal look; TText
// (and TFlyingText, TEdit, a button's caption) reads its font from
// "Source{ff}" and its text from "TextId{ff}"; TButton reads the other looks'
// caption fonts; TEdit its cursor image; MessageDescription "SourceImage"
// and the qualified ids of its header and message.
constexpr auto kKeys = std::to_array<TObjectResourceKey>({
    {"TImage", "Source{ff}", Image, ""},
    {"TSpriteAni", "Source{ff}", Image, ""},
    {"TCursor", "Source{ff}", Image, ""},
    {"TTiledImage", "Source{ff}", Image, ""},
    {"TPackedImage", "Source{ff}", PackedImage, ""},
    {"TText", "Source{ff}", Font, ""},
    {"TText", "TextId{ff}", TextId, ""},
    {"TFlyingText", "Source{ff}", Font, ""},
    {"TFlyingText", "TextId{ff}", TextId, ""},
    {"TButton", "Source{ff}", Image, "_s"},
    {"TButton", "Caption/Source{ff}", Font, ""},
    {"TButton", "Caption/MouseOverFont{ff}", Font, ""},
    {"TButton", "Caption/PressedFont{ff}", Font, ""},
    {"TButton", "Caption/GrayedFont{ff}", Font, ""},
    {"TButton", "Caption/TextId{ff}", TextId, ""},
    {"TCheckBox", "Source{ff}", Image, "_true_s"},
    {"TCheckBox", "Source{ff}", Image, "_false_s"},
    {"TSlider", "Source{ff}", Image, "_s"},
    {"TEdit", "Source{ff}", Font, ""},
    {"TEdit", "Cursor/Source{ff}", Image, ""},
    {"TMessage", "SourceImage", Image, ""},
    {"TMessage", "Header/TextId{ff}", QualifiedId, ""},
    {"TMessage", "Message/TextId{ff}", QualifiedId, ""},
});

}  // namespace

std::span<const TObjectResourceKey> GetTObjectResourceKeys() {
    return kKeys;
}

bool HoldsTObjectList(const std::string& typeName) {
    return typeName == "TPanel" || typeName == "TScrollPanel";
}

}  // namespace kol
