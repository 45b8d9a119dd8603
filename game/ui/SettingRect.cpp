/*
 * Reads comma-separated number lists from settings nodes. ReadNumbers splits the key's text at
 * commas, requires exactly the wanted count and parses each piece after trimming its spaces; any
 * failure gives none. The rectangle and point readers multiply the read numbers by the graphics
 * set's scale, while their defaults come back unscaled.
 */
#include "game/ui/SettingRect.h"

#include <array>
#include <optional>
#include <vector>

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"

namespace Ombrion {
namespace {

// Trims only spaces, so a tab around a number stays in the text that is parsed; a piece of only
// spaces gives none.
std::optional<float> ParseNumber(const std::string& piece) {
    const size_t first = piece.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const size_t last = piece.find_last_not_of(' ');
    return kol::ParseStrictNumber<float>(std::string_view(piece).substr(first, last - first + 1));
}

// Exactly count numbers, or none.
template <size_t count>
std::optional<std::array<float, count>> ReadNumbers(const kol::SettingsNode& node, const std::string& key) {
    const std::vector<std::string> pieces = kol::SplitString(node.GetString(key), ',');
    // A wrong count rejects the whole text: "1,2,3" for four numbers gives none rather than three
    // values.
    if (pieces.size() != count) {
        return std::nullopt;
    }
    std::array<float, count> values{};
    for (size_t index = 0; index < count; ++index) {
        const std::optional<float> value = ParseNumber(pieces[index]);
        if (!value) {
            return std::nullopt;
        }
        values[index] = *value;
    }
    return values;
}

}  // namespace

kol::FloatRect ReadSettingRect(const kol::SettingsNode& node, const std::string& key,
                               const kol::FloatRect& defaultValue) {
    const std::optional<std::array<float, 4>> read = ReadNumbers<4>(node, key);
    if (!read) {
        return defaultValue;
    }
    std::array<float, 4> values = *read;
    for (float& value : values) {
        value = kol::ScaleByGraphicsSet(value);
    }
    // The text holds left, right, top, bottom, so the second and third numbers swap places:
    // "10,20,5,15" becomes left 10, top 5, right 20, bottom 15, each scaled.
    return {values[0], values[2], values[1], values[3]};
}

std::optional<kol::FloatPoint> ReadSettingPair(const kol::SettingsNode& node, const std::string& key) {
    const std::optional<std::array<float, 2>> values = ReadNumbers<2>(node, key);
    if (!values) {
        return std::nullopt;
    }
    return kol::FloatPoint{(*values)[0], (*values)[1]};
}

kol::FloatPoint ReadSettingPointScaled(const kol::SettingsNode& node, const std::string& key,
                                       const kol::FloatPoint& defaultValue) {
    const std::optional<kol::FloatPoint> pair = ReadSettingPair(node, key);
    if (!pair) {
        return defaultValue;
    }
    // Only a read pair is scaled; the default is returned as given.
    return {kol::ScaleByGraphicsSet(pair->x), kol::ScaleByGraphicsSet(pair->y)};
}

}  // namespace Ombrion
