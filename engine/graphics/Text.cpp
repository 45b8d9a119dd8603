/*
 * Implements a boxed bitmap-font text whose layout is built lazily. Setters that change the font,
 * text or box discard the layout and rebuild it at once. Colour and five alpha components go into
 * a BitmapFontDrawer. That drawer is replaced when the font changes, carrying over the stored
 * colour and the combined alpha.
 */
#include "engine/graphics/Text.h"

#include <algorithm>
#include <utility>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/core/resources/WildcardInfo.h"

namespace kol {

namespace {

// The active player's name, or the default text while the default player is
// active. Braces are dropped: the name is the player's own input, and the
// layout would read a "{color:...}" in it as a colour tag.
std::string GetShownPlayerName() {
    // The active player is dereferenced unconditionally, so one must exist whenever a non-raw text
    // is laid out.
    const Player& player = *PlayerManager::GetInstance()->GetActivePlayer();
    if (player.GetId().IsNull()) {
        return GetText("DefaultPlayerName");
    }
    std::string name = player.GetName();
    std::erase_if(name, [](char c) { return c == '{' || c == '}'; });
    return name;
}

// The placeholders of a text graphic; any other span stays for the layout,
// which may read it as a colour tag.
class TextPlaceholders : public WildcardInfo {
public:
    // Only whole tokens, braces included, match.
    bool Expand(const std::string& wildcard, std::string& out) const override {
        if (wildcard == "{br}") {
            out = "\n";
        } else if (wildcard == "{GameName}") {
            out = FormatGameTitle();
        } else if (wildcard == "{PlayerName}") {
            out = GetShownPlayerName();
        } else {
            return false;
        }
        return true;
    }
};

// A layout entry's colour that means the text's own, and the text's colour
// before SetColor.
bool IsAllZero(const Color& color) {
    return color == Color{0, 0, 0, 0};
}

}  // namespace

Text::Text(float boxWidth, float boxHeight, const RefCounterPtr<BitmapFont>& font, std::string text, bool raw,
           int layoutFlags, float letterSpacing, float lineSpacing)
    : text_(std::move(text)),
      raw_(raw),
      layoutFlags_(layoutFlags),
      boxWidth_(boxWidth),
      boxHeight_(boxHeight) {
    font->CreateDrawer(drawer_, letterSpacing, lineSpacing);
}

Text::Text(const Text& other)
    : NeutralCapableGraphic(other),
      text_(other.text_),
      raw_(other.raw_),
      layoutFlags_(other.layoutFlags_),
      boxWidth_(other.boxWidth_),
      boxHeight_(other.boxHeight_) {
    CopyDepth(other);
    other.drawer_->GetFont()->CreateDrawer(drawer_, other.drawer_->GetLetterSpacing(),
                                           other.drawer_->GetLineSpacing());
}

void Text::SetFontAndText(const RefCounterPtr<BitmapFont>& font, std::string text) {
    ReplaceDrawer(font);
    text_ = std::move(text);
    UpdateLayout();
}

void Text::SetFont(const RefCounterPtr<BitmapFont>& font) {
    if (drawer_->GetFont() == font) {
        return;
    }
    ReplaceDrawer(font);
    UpdateLayout();
}

void Text::ReplaceDrawer(const RefCounterPtr<BitmapFont>& font) {
    RefCounterPtr<BitmapFontDrawer> drawer;
    font->CreateDrawer(drawer, drawer_->GetLetterSpacing(), drawer_->GetLineSpacing());
    // An all-zero colour_ means SetColor was never called, so the new drawer keeps its default
    // colour. Modulate is used because colour_ keeps no mode.
    if (!IsAllZero(color_)) {
        drawer->SetColor(color_, kColorModulate);
    }
    // The product of the components, so 0.5 and 0.5 give 0.25.
    drawer->SetAlpha(GetCombinedAlpha());
    drawer_ = drawer;
}

void Text::UpdateLayout() {
    layout_.reset();
    BuildLayout();
}

void Text::SetBoxSize(float width, float height) {
    boxWidth_ = width;
    boxHeight_ = height;
    UpdateLayout();
}

void Text::BuildLayout() const {
    std::string text = text_;
    if (!raw_) {
        // Expansion works on a copy, so text_ stays unexpanded for GetText and later relayouts.
        ExpandMacros(text, TextPlaceholders());
    }
    layout_ = std::make_unique<TextLayout>(boxWidth_, boxHeight_, text, drawer_, layoutFlags_, raw_);
    if (boxHeight_ <= 0.0f) {
        // Vertical alignment then happens within the text's own height.
        const float height = layout_->GetHeight();
        layout_.reset();
        layout_ = std::make_unique<TextLayout>(boxWidth_, height, text, drawer_, layoutFlags_, raw_);
    }
}

const TextLayout& Text::GetLayout() const {
    if (!layout_) {
        BuildLayout();
    }
    return *layout_;
}

float Text::GetHeight() const {
    return boxHeight_ > 0.0f ? boxHeight_ : GetLayout().GetHeight();
}

void Text::CopyPixelSnapToGlyphs() {
    for (const RefCounterPtr<Sprite>& sprite : drawer_->GetGlyphSprites()) {
        sprite->GetPlacement().integerPositions = GetPlacement().integerPositions;
    }
    GetLayout();
}

FloatRect Text::GetBounds(bool withTranslations) const {
    const float height = GetHeight();
    // The width is always the box width, never the laid-out width.
    const FloatPoint topLeft = GetPlacement().GetTopLeft(boxWidth_, height, withTranslations);
    return {topLeft.x, topLeft.y, topLeft.x + boxWidth_, topLeft.y + height};
}

void Text::SetAlpha(float alpha, int index) {
    // Negative and too-large indexes change nothing, the drawer included.
    if (index < 0 || index >= kCapabilityComponentCount) {
        return;
    }
    alphas_[static_cast<size_t>(index)] = std::clamp(alpha, 0.0f, 1.0f);
    drawer_->SetAlpha(GetCombinedAlpha());
}

float Text::GetAlpha(int index) const {
    // A negative index gives 1. With components 0.5 and 0.8, index 5 gives 0.4.
    if (index >= kCapabilityComponentCount) {
        return GetCombinedAlpha();
    }
    return index >= 0 ? alphas_[static_cast<size_t>(index)] : 1.0f;
}

float Text::GetCombinedAlpha() const {
    float product = 1.0f;
    for (const float alpha : alphas_) {
        product *= alpha;
    }
    return product;
}

void Text::SetColor(const Color& color, int colorMode) {
    // colour_ exists so ReplaceDrawer can hand it to the next drawer; the drawer holds the live
    // colour.
    color_ = color;
    drawer_->SetColor(color, colorMode);
}

void Text::Draw() {
    const FloatPoint origin = GetPlacement().GetTopLeft(boxWidth_, GetHeight(), true);
    const TextLayout& layout = GetLayout();
    const Color ownColor = drawer_->GetColor();
    const int ownMode = drawer_->GetColorMode();
    for (const TextLayoutEntry& entry : layout.GetEntries()) {
        const Color& color = IsAllZero(entry.color) ? ownColor : entry.color;
        // The colour is set only on a change, so consecutive runs of one colour skip it.
        if (color != drawer_->GetColor() || drawer_->GetColorMode() != kColorModulate) {
            drawer_->SetColor(color, kColorModulate);
        }
        FloatPoint pen{origin.x + entry.rect.left, origin.y + entry.rect.top};
        drawer_->DrawGlyphs(entry.glyphs, false, pen);
    }
    // Puts back the colour and mode saved before the loop, so GetColor and GetColorMode report the
    // text's own again.
    if (drawer_->GetColor() != ownColor || drawer_->GetColorMode() != ownMode) {
        drawer_->SetColor(ownColor, ownMode);
    }
    RecordDraw(*drawer_->GetFontImpl().GetRenderer());
}

}  // namespace kol
