/*
 * Splits a font setting into a name and a colour, then builds a bitmap font from that pair.
 */
#include "engine/ui/FontSetting.h"

#include <vector>

#include "engine/core/base/StringUtils.h"

namespace kol {

FontSetting ParseFontSetting(const std::string& text) {
    const std::vector<std::string> parts = SplitString(text, ',');
    if (parts.size() < 2) {
        return {text, Color{}};
    }
    FontSetting setting{parts[0], Color{}};
    Color color;
    // The colour is assigned only when it parses, so a bad colour part keeps the Color{} default.
    if (StringToColor(parts[1], color)) {
        setting.color = color;
    }
    return setting;
}

RefCounterPtr<BitmapFont> CreateFontFromSetting(const RefCounterPtr<impl::BitmapFontImplManager>& manager,
                                                const std::string& setting) {
    // Parsing cannot fail, so every setting text leads to a font request; only building the font
    // can fail.
    const FontSetting font = ParseFontSetting(setting);
    return MakeRef<BitmapFont>(manager, font.name, font.color);
}

}  // namespace kol
