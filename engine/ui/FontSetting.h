#pragma once

#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapFontImplManager.h"

namespace kol {

// A font as the settings name it: "<font name>,<colour>".
struct FontSetting {
    std::string name;
    Color color;  // opaque white unless the setting gives a colour
};

// Without a comma the whole text is the name. Otherwise the text before the
// first comma is the name and the part after it a colour of six or eight
// hexadecimal digits (red, green, blue[, alpha]); a part that is no colour
// leaves opaque white. Further parts are ignored.
FontSetting ParseFontSetting(const std::string& text);

// The manager's font of the setting's name, drawn in the setting's colour.
// Loader failures propagate.
RefCounterPtr<BitmapFont> CreateFontFromSetting(const RefCounterPtr<impl::BitmapFontImplManager>& manager,
                                                const std::string& setting);

}  // namespace kol
