#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFontLoader.h"

namespace kol::impl {

// The loader for a font name in the current language: a FreeType font when
// "xgfx/common/fonts/<name>" exists, else the legacy font found by
// FindLegacyFontPath, packed into pages. Throws "Font does not exist: <name>."
// when there is neither.
RefCounterPtr<BitmapFontLoader> CreateBitmapFontLoader(const std::string& fontName);

// True when CreateBitmapFontLoader finds a font of the name in the current
// language: its FreeType description or its legacy description.
bool BitmapFontExists(const std::string& fontName);

}  // namespace kol::impl
