/*
 * Builds message-box descriptions from settings nodes. The texts come from text lookup, either
 * through a child's text id or through the node's own path, and the other fields come from the
 * node's keys with defaults. Button names map to bit codes through one fixed table, whose order is
 * also the button positions when no order is configured. A framework singleton reads the
 * "ButtonOrder" setting and ranks the question buttons for ReadButtonOrder. When the settings
 * store has no node at a path, ReadFromPath falls back to path-based texts and an empty node.
 */
#include "engine/ui/MessageDescription.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/screens/Screen.h"
#include "engine/ui/TextLookup.h"

namespace kol {
namespace {

struct ButtonName {
    const char* name;
    int32_t code;
};

// Table order is also the default display order: ok 0, yes 1, no 2, cancel 3.
constexpr std::array<ButtonName, 4> kButtonNames = {{
    {"ok", kMessageButtonOk},
    {"yes", kMessageButtonYes},
    {"no", kMessageButtonNo},
    {"cancel", kMessageButtonCancel},
}};

// The display position of each button code, from "ButtonOrder"; kept for the
// rest of the run.
class ButtonOrderTable : public FrameworkSingleton {
public:
    static ButtonOrderTable* GetInstance() { return GetFrameworkSingleton<ButtonOrderTable>(); }

    ButtonOrderTable() {
        const std::string order = GetFrameworkSettings()->GetString("ButtonOrder");
        // Without the setting, each button takes its table index as its position.
        if (order.empty()) {
            for (size_t index = 0; index < kButtonNames.size(); ++index) {
                positions_.emplace_back(kButtonNames[index].code, static_cast<int>(index));
            }
            return;
        }
        // A position is the index among all listed names, unknown names included, so "foo,no,yes"
        // gives no 1 and yes 2. A duplicate name adds a second entry, but GetPosition returns the
        // first one it meets.
        const std::vector<std::string> names = SplitString(order, ',');
        for (size_t index = 0; index < names.size(); ++index) {
            const int32_t code = ParseMessageButton(names[index]);
            if (code != 0) {
                positions_.emplace_back(code, static_cast<int>(index));
            }
        }
    }

    // A button the setting does not name comes last.
    int GetPosition(int32_t code) const {
        for (const auto& [button, position] : positions_) {
            if (button == code) {
                return position;
            }
        }
        return static_cast<int>(kButtonNames.size());
    }

private:
    std::vector<std::pair<int32_t, int>> positions_;
};

// The text of the child's "TextId{ff}" when it names a text; else the text
// "<path>/<key>".
std::string ReadText(SettingsNode& node, const std::string& key, bool* found) {
    RefCounterPtr<SettingsNode> child;
    if (node.GetChild(key, true, child)) {
        const std::string id = child->GetString("TextId{ff}");
        // A child with an empty or unknown id falls through to the path-based lookup below.
        if (!id.empty()) {
            bool idFound = false;
            std::string text = GetTextByQualifiedId(id, &idFound);
            if (idFound) {
                *found = true;
                return text;
            }
        }
    }
    // Reached when there is no child, no id, or an id the lookup does not know; this lookup of
    // "<path>/<key>" then sets found.
    return GetTextByQualifiedId(node.GetPath() + "/" + key, found);
}

std::vector<int32_t> ReadButtons(const SettingsNode& node) {
    std::vector<int32_t> buttons;
    for (const std::string& name : SplitString(node.GetString("Buttons"), ',')) {
        const int32_t code = ParseMessageButton(name);
        if (code != 0) {
            buttons.push_back(code);
        }
    }
    // An empty or wholly unrecognised list becomes just ok, so the returned list is never empty.
    if (buttons.empty()) {
        buttons.push_back(kMessageButtonOk);
    }
    return buttons;
}

RefCounterPtr<Sprite> LoadImage(Screen& screen, const std::string& source) {
    const CachedTexture texture =
        screen.GetContext().GetGraphicCache()->FindOrCreateTexture(0, ResourceLocator(source), 1);
    // A texture that cannot be created is an error, not a missing picture, so callers of
    // ReadSettings see the exception.
    if (!texture) {
        ThrowException("Cannot create the texture of the image: " + source + ".");
    }
    return MakeRef<Sprite>(screen.GetContext().GetRenderer(), texture.texture);
}

// Everything but the texts.
void ReadFields(MessageDescription& description, const SettingsNode& node, Screen* screen) {
    description.buttons = ReadButtons(node);
    const int32_t defaultButton = ParseMessageButton(node.GetString("DefaultButton"));
    // ParseMessageButton gives 0 for an empty or unknown name, and those fall back to cancel even
    // when cancel is not among the buttons.
    description.defaultButton = defaultButton != 0 ? defaultButton : kMessageButtonCancel;
    description.sound = node.GetString("Sound");
    // Cleared first so that a reused description does not keep an old picture when this node has
    // none or no screen is given.
    description.image.Reset();
    const std::string source = node.GetString("SourceImage");
    if (screen != nullptr && !source.empty()) {
        description.image = LoadImage(*screen, source);
    }
}

}  // namespace

int32_t ParseMessageButton(const std::string& name) {
    // Matching ignores case by lowering the input, because the table names are all lower case.
    const std::string lower = ToLowerUtf8(name);
    for (const ButtonName& button : kButtonNames) {
        if (lower == button.name) {
            return button.code;
        }
    }
    return 0;
}

MessageDescription::MessageDescription(std::string header, std::string message, std::vector<int32_t> buttons,
                                       int32_t defaultButton, std::string sound)
    : header(std::move(header)),
      message(std::move(message)),
      buttons(std::move(buttons)),
      defaultButton(defaultButton),
      sound(std::move(sound)) {}

bool MessageDescription::ReadTexts(MessageDescription& description, SettingsNode& node) {
    bool headerFound = false;
    // The header's found flag goes unused; only the message decides the result.
    description.header = ReadText(node, "Header", &headerFound);
    bool messageFound = false;
    description.message = ReadText(node, "Message", &messageFound);
    return messageFound;
}

bool MessageDescription::ReadSettings(MessageDescription& description, SettingsNode& node, Screen* screen) {
    // Texts are read first. If ReadFields throws on the image, the texts are already written into
    // the description.
    const bool found = ReadTexts(description, node);
    ReadFields(description, node, screen);
    return found;
}

bool MessageDescription::ReadFromPath(const std::string& path, MessageDescription& description,
                                      Screen* screen) {
    RefCounterPtr<SettingsNode> node;
    if (ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(path, node)) {
        return ReadSettings(description, *node, screen);
    }
    // As in ReadTexts, whether the header was found does not matter.
    description.header = GetTextByQualifiedId(path + "/Header");
    bool found = false;
    description.message = GetTextByQualifiedId(path + "/Message", &found);
    // An empty node makes ReadFields use its defaults for the buttons, default button, sound and
    // image.
    ReadFields(description, SettingsNode(), screen);
    return found;
}

std::vector<int32_t> MessageDescription::ReadButtonOrder() {
    const ButtonOrderTable& table = *ButtonOrderTable::GetInstance();
    // Only yes and no are ranked. stable_sort keeps yes first when both have the same position,
    // for example when neither is listed.
    std::vector<int32_t> question{kMessageButtonYes, kMessageButtonNo};
    std::stable_sort(question.begin(), question.end(),
                     [&table](int32_t a, int32_t b) { return table.GetPosition(a) < table.GetPosition(b); });
    return question;
}

}  // namespace kol
