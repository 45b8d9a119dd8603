#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapFontDrawer.h"
#include "engine/graphics/NeutralCapableGraphic.h"
#include "engine/graphics/TextLayout.h"

namespace kol {

// A text in a bitmap font inside a box. Before layout the placeholders
// "{br}", "{GameName}" and "{PlayerName}" are expanded unless the text is raw;
// the layout's runs are drawn in their tag colours. Scale, rotation, blending
// and interpolation are not supported: they stay at their neutral values.
class Text : public impl::NeutralCapableGraphic {
public:
    // A box height of 0 or less makes the box as high as the text. The layout
    // flags are those of TextLayout; the layout is built on first use.
    Text(float boxWidth, float boxHeight, const RefCounterPtr<BitmapFont>& font, std::string text, bool raw,
         int layoutFlags, float letterSpacing, float lineSpacing);
    // The other's depth, placement, text, flags and box, with a drawer of its
    // own for the same font and spacings; colour and alphas start afresh.
    Text(const Text& other);
    Text& operator=(const Text&) = delete;

    // Unexpanded.
    const std::string& GetText() const { return text_; }
    // A new drawer for the font with the current spacings, colour and alpha;
    // the text is stored and laid out again.
    void SetFontAndText(const RefCounterPtr<BitmapFont>& font, std::string text);
    // As SetFontAndText with the current text; nothing when the drawer already
    // uses this font.
    void SetFont(const RefCounterPtr<BitmapFont>& font);
    void UpdateLayout();
    // A new box (height as in the constructor); the text is laid out again.
    void SetBoxSize(float width, float height);
    // The box height when above 0, else the laid-out height.
    float GetHeight() const;
    // Gives the text's integer-position switch to every glyph sprite.
    void CopyPixelSnapToGlyphs();

    const RefCounterPtr<BitmapFontDrawer>& GetDrawer() const { return drawer_; }
    // Built when there is none yet.
    const TextLayout& GetLayout() const;
    bool IsRaw() const { return raw_; }
    int GetLayoutFlags() const { return layoutFlags_; }
    float GetBoxWidth() const { return boxWidth_; }
    float GetBoxHeight() const { return boxHeight_; }

    FloatRect GetBounds(bool withTranslations) const override;
    // Components 0 to 4, clamped to 0 to 1; their product goes to the drawer
    // and every glyph sprite. Other indexes are ignored.
    void SetAlpha(float alpha, int index) override;
    // A component, or their product for an index above the last.
    float GetAlpha(int index) const override;
    void SetColor(const Color& color, int colorMode) override;
    Color GetColor() const override { return drawer_->GetColor(); }
    int GetColorMode() const override { return drawer_->GetColorMode(); }
    // Each run in its tag colour, or in the drawer's colour in mode 0; the
    // drawer's own colour and mode are set again afterwards.
    void Draw() override;

private:
    void ReplaceDrawer(const RefCounterPtr<BitmapFont>& font);
    float GetCombinedAlpha() const;
    void BuildLayout() const;

    std::string text_;
    bool raw_ = false;
    int layoutFlags_ = 0;
    float boxWidth_ = 0.0f;
    float boxHeight_ = 0.0f;
    Color color_{0, 0, 0, 0};
    std::array<float, kCapabilityComponentCount> alphas_{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    RefCounterPtr<BitmapFontDrawer> drawer_;
    // Built on first use, also by the const getters.
    mutable std::unique_ptr<TextLayout> layout_;
};

}  // namespace kol
