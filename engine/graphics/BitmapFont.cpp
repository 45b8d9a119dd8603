/*
 * Ties a font handle's lifetime to the manager's use count: construction acquires the font,
 * destruction releases it, and drawers share the handle.
 */
#include "engine/graphics/BitmapFont.h"

#include "engine/graphics/BitmapFontDrawer.h"

namespace kol {

BitmapFont::BitmapFont(const RefCounterPtr<impl::BitmapFontImplManager>& manager, const std::string& fontName,
                       const Color& color)
    : manager_(manager), font_(manager->AcquireFont(fontName)), color_(color) {}

BitmapFont::~BitmapFont() {
    // Only lowers the count; the font itself is deleted later by ReleaseUnused.
    manager_->ReleaseFont(font_);
}

void BitmapFont::CreateDrawer(RefCounterPtr<BitmapFontDrawer>& out, float letterSpacing, float lineSpacing) {
    // The drawer holds a counted reference to this handle, so the font stays acquired while the
    // drawer lives.
    out = MakeRef<BitmapFontDrawer>(RefCounterPtr<BitmapFont>(this), letterSpacing, lineSpacing);
    out->SetColor(color_, 0);
}

}  // namespace kol
