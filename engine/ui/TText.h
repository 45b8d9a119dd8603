#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/FillRect.h"
#include "engine/graphics/Text.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TParentObjectLink.h"

namespace kol {

// A text in a bitmap font inside a box, perhaps over a filled background. Its
// text is "Text{ff}" taken literally, or the text of its text id in the
// current language, which a language change reads again. Keys, in the order
// they are read: "Source{ff}" (the font setting, required), "Width{ff}" (the
// world's width), "Height{ff}" (0: as high as the text), "HAlignment{ff}"
// ("center", "right", else left), "VAlignment{ff}" ("top", "bottom", else
// centred), "HOffset{ff}" and "VOffset{ff}" (the text graphic's letter and
// line spacing), "WordWrap{ff}" (true), "Capitalize{ff}", "EvenLines" (only
// with word wrap), "Text{ff}", "TextId{ff}", the placement keys and
// "ChangeCenter{ff}", "Color{ff}" (else the font's colour), "Alpha" (1) and
// "BackgroundColor" (none when 0). Sizes and offsets are design pixels.
// The layout flags (TextLayout) of a text's settings: the alignments, word
// wrap, capitals and even lines as TText reads them.
int ReadTextLayoutFlags(const SettingsNode& settings);

class TText : public TObject, public TParentObjectLink {
public:
    TText(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    // A copy of the text graphic and the background, with the same fixed-text
    // flag and text id; the copy does not follow language changes.
    TText(const TText& other);
    ~TText() override;

    // The font again, and, unless the text is fixed, the display text.
    void Reload() override;
    // A new object from the settings; a fixed text is carried over. The new
    // object has no text id and is not fixed.
    RefCounterPtr<TObject> Clone() override;
    // The glyphs take the text's pixel snap; the background follows the text's
    // box and placement.
    void Update(float seconds) override;
    void Draw() override;
    Graphic* GetGraphic() override { return text_.Get(); }

    bool IsEnabled() const override { return TObject::IsEnabled(); }
    bool IsInputEnabled() const override { return false; }
    FloatRect GetBounds() const override { return text_->GetBounds(true); }

    // Shows the text of a qualified id ("<section>/<id>") from now on, also
    // after language changes; the text is laid out again only when it changed.
    void SetText(const std::string& textId);
    // Shows the text, shortened with "..." until it fits the box: the longest
    // beginning of whole characters, from all but three bytes down to the
    // first character, that fits with "..." after it.
    void SetTextFitted(const std::string& text);
    // Shows the text as it is, laid out again only when it changed.
    void ShowText(const std::string& text);
    // The text of the set text id; else "Text{ff}"; else the text of GetTextId.
    std::string GetDisplayText() const;
    // "TextId{ff}" as a qualified id: a value beginning with "framework/" as
    // it is, any other after the document of the object's settings path;
    // without the key, the settings path itself.
    std::string GetTextId() const;

    // Set by owners that put a text of their own into the text graphic: a
    // reload then keeps the shown text.
    void SetFixedText(bool fixed) { fixedText_ = fixed; }
    bool IsFixedText() const { return fixedText_; }
    Text& GetTextGraphic() const { return *text_; }
    // Null without a background.
    FillRect* GetBackground() const { return background_.Get(); }

private:
    RefCounterPtr<BitmapFont> CreateFont() const;

    RefCounterPtr<Text> text_;
    RefCounterPtr<FillRect> background_;
    bool fixedText_ = false;
    std::string textId_;
};

}  // namespace kol
