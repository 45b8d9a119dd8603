#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Sprite.h"

namespace kol {

class Screen;

// The buttons a message box offers, as bits.
enum MessageButton : int32_t {
    kMessageButtonOk = 1,
    kMessageButtonYes = 2,
    kMessageButtonNo = 4,
    kMessageButtonCancel = 8,
};

// What a message box shows: a header, a message, its buttons in display
// order, the default button, an optional picture and an optional sound
// event. A value; copies share the picture.
//
// Settings keys: "Header" and "Message" (children with "TextId{ff}"; without
// them, the texts "<path>/Header" and "<path>/Message" of the node's own
// path), "Buttons" (comma-separated names "ok", "yes", "no", "cancel" in any
// letter case; default "ok"), "DefaultButton" (default "cancel"), "Sound",
// "SourceImage".
struct MessageDescription {
    MessageDescription() = default;
    MessageDescription(std::string header, std::string message, std::vector<int32_t> buttons,
                       int32_t defaultButton, std::string sound);

    // Fills every field from the node; the picture only when a screen is
    // given, drawn with its renderer. True when the message text was found.
    // An image that cannot be loaded throws.
    static bool ReadSettings(MessageDescription& description, SettingsNode& node, Screen* screen);
    // ReadSettings for the node at the path; without one, the texts of the
    // path and the defaults of the other fields.
    static bool ReadFromPath(const std::string& path, MessageDescription& description, Screen* screen);
    // Only the header and the message, as ReadSettings reads them.
    static bool ReadTexts(MessageDescription& description, SettingsNode& node);
    // The question buttons {yes, no} in the order of the framework setting
    // "ButtonOrder", read once per run.
    static std::vector<int32_t> ReadButtonOrder();

    std::string header;
    std::string message;
    std::vector<int32_t> buttons{kMessageButtonOk};
    int32_t defaultButton = kMessageButtonCancel;
    RefCounterPtr<Sprite> image;
    std::string sound;
};

// The button code of a name in any letter case; 0 for a name of no button.
int32_t ParseMessageButton(const std::string& name);

}  // namespace kol
