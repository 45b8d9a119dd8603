#pragma once

#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFontImpl.h"
#include "engine/graphics/BitmapFontImplManager.h"

namespace kol {

class BitmapFontDrawer;

// A handle to a loaded font of a manager, with the colour its text is drawn
// in. The font stays loaded while a handle uses it.
class BitmapFont : public RefCounter {
public:
    // Acquires the font from the manager; loader failures propagate.
    BitmapFont(const RefCounterPtr<impl::BitmapFontImplManager>& manager, const std::string& fontName,
               const Color& color = {});
    ~BitmapFont() override;
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // A new drawer whose colour is the font's, in colour mode 0.
    void CreateDrawer(RefCounterPtr<BitmapFontDrawer>& out, float letterSpacing, float lineSpacing);

    const impl::BitmapFontImpl& GetImpl() const { return font_; }
    const Color& GetColor() const { return color_; }

private:
    RefCounterPtr<impl::BitmapFontImplManager> manager_;
    impl::BitmapFontImpl& font_;
    Color color_;
};

}  // namespace kol
