#include "game/ui/SettingRect.h"

#include <array>
#include <optional>
#include <vector>

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"

namespace Ombrion {
namespace {

std::optional<float> ParseNumber(const std::string& piece) {
    const size_t first = piece.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const size_t last = piece.find_last_not_of(' ');
    return kol::ParseStrictNumber<float>(std::string_view(piece).substr(first, last - first + 1));
}

}  // namespace

kol::FloatRect ReadSettingRect(const kol::SettingsNode& node, const std::string& key,
                               const kol::FloatRect& defaultValue) {
    const std::vector<std::string> pieces = kol::SplitString(node.GetString(key), ',');
    if (pieces.size() != 4) {
        return defaultValue;
    }
    std::array<float, 4> values{};
    for (size_t index = 0; index < values.size(); ++index) {
        const std::optional<float> value = ParseNumber(pieces[index]);
        if (!value) {
            return defaultValue;
        }
        values[index] = kol::ScaleByGraphicsSet(*value);
    }
    return {values[0], values[2], values[1], values[3]};
}

}  // namespace Ombrion
