/*
 * Builds a bitmap-font Text graphic, and an optional FillRect background, from a text's settings,
 * with both anchored to this object. Update keeps the background matched to the text's box and
 * placement each frame, and Draw paints the background first. The shown string comes from
 * GetDisplayText, which resolves ids through TextLookup. ShowText lays the text out only when the
 * string changed, and SetTextFitted calls it with ever shorter prefixes until the layout fits.
 * Reload builds the font again from "Source{ff}".
 */
#include "engine/ui/TText.h"

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/graphics/TextLayout.h"
#include "engine/screens/Screen.h"
#include "engine/ui/FontSetting.h"
#include "engine/ui/PlacementSettings.h"
#include "engine/ui/TextLookup.h"

namespace kol {

namespace {

constexpr const char* kEllipsis = "...";

int ReadHorizontalAlignment(const SettingsNode& settings) {
    const std::string word = settings.GetString("HAlignment{ff}");
    if (word == "right") {
        return kTextAlignRight;
    }
    return word == "center" ? kTextCenterHorizontally : 0;
}

int ReadVerticalAlignment(const SettingsNode& settings) {
    const std::string word = settings.GetString("VAlignment{ff}");
    if (word == "bottom") {
        return kTextAlignBottom;
    }
    return word == "top" ? 0 : kTextCenterVertically;
}

// The end of the character that starts at the position; a byte that starts
// no valid UTF-8 sequence counts as one character.
size_t CharacterEnd(const std::string& text, size_t position) {
    // Stepping one byte when the decode fails keeps the loop in CutAtCharacter from stalling on a
    // bad byte.
    if (!DecodeUtf8(text, position)) {
        ++position;
    }
    return position;
}

size_t FirstCharacterEnd(const std::string& text) {
    // Empty text gives 0, which SetTextFitted uses as its lower bound.
    return text.empty() ? 0 : CharacterEnd(text, 0);
}

// The longest length up to the given one that ends between two characters,
// but never less than the first character.
size_t CutAtCharacter(const std::string& text, size_t length) {
    // Starting past the first character keeps at least one character. For "héllo" (é is two bytes)
    // and length 2, cut starts at 1, é would end at 3, so 1 is returned; length 0 also gives 1.
    size_t cut = FirstCharacterEnd(text);
    while (cut < text.size()) {
        const size_t next = CharacterEnd(text, cut);
        if (next > length) {
            break;
        }
        cut = next;
    }
    return cut;
}

}  // namespace

int ReadTextLayoutFlags(const SettingsNode& settings) {
    int flags = ReadHorizontalAlignment(settings) | ReadVerticalAlignment(settings);
    const bool wordWrap = settings.GetBool("WordWrap{ff}", true);
    if (!wordWrap) {
        flags |= kTextSingleLine;
    }
    if (settings.GetBool("Capitalize{ff}", false)) {
        flags |= kTextCapitalise;
    }
    // EvenLines is ignored without word wrap, so kTextSingleLine and kTextEvenLines never come
    // together.
    if (wordWrap && settings.GetBool("EvenLines", false)) {
        flags |= kTextEvenLines;
    }
    return flags;
}

TText::TText(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
    : TObject(screen, settings, parent) {
    const SettingsNode& node = *settings;
    bool missing = false;
    // The value is read only to learn whether the key exists, and this must happen before
    // CreateFont reads the same key.
    node.GetString("Source{ff}", std::string(), &missing);
    if (missing) {
        node.RaiseMissingChild("Source{ff}");
    }
    const RefCounterPtr<BitmapFont> font = CreateFont();
    const FloatRect world = screen.GetWorldProjection()->GetWorldView().GetWorldRect();
    const float worldWidth = world.right - world.left;
    // Without "Width{ff}" the box is as wide as the world view's rectangle.
    const float width = ReadSettingFloatScaled(node, "Width{ff}", worldWidth);
    const float height = ReadSettingFloatScaled(node, "Height{ff}", 0.0f);
    const int flags = ReadTextLayoutFlags(node);
    const float letterSpacing = ReadSettingFloatScaled(node, "HOffset{ff}", 0.0f);
    const float lineSpacing = ReadSettingFloatScaled(node, "VOffset{ff}", 0.0f);
    std::string text = node.GetString("Text{ff}", std::string(), &missing);
    if (missing) {
        // Without a literal text the id is resolved now, so the first layout already has the
        // localised string.
        text = GetTextByQualifiedId(GetTextId());
    }
    text_ = MakeRef<Text>(width, height, font, std::move(text), false, flags, letterSpacing, lineSpacing);

    ReadPlacementSettings(text_->GetPlacement(), node);
    // The centre change is applied after the placement keys, so it works on the placement they
    // set.
    ApplyChangeCenter(node, *text_);
    // Anchoring to this makes children and the text follow this object's anchor.
    text_->GetPlacement().anchorProvider = this;
    const Color color = node.GetColor("Color{ff}", Color{}, &missing);
    if (!missing) {
        text_->SetColor(color, kColorModulate);
    }
    text_->SetAlpha(node.GetFloat("Alpha", 1.0f), 0);
    const Color background = node.GetColor("BackgroundColor", Color{0, 0, 0, 0});
    // Only an all-zero colour counts as no background. The first height is the laid-out text's
    // height, and Update resizes it afterwards.
    if (background != Color{0, 0, 0, 0}) {
        background_ =
            MakeRef<FillRect>(screen.GetContext().GetRenderer(), width, text_->GetHeight(), background);
    }
}

TText::TText(const TText& other)
    : TObject(other),
      TParentObjectLink(other),
      text_(MakeRef<Text>(*other.text_)),
      background_(other.background_ ? MakeRef<FillRect>(*other.background_) : RefCounterPtr<FillRect>()),
      fixedText_(other.fixedText_),
      textId_(other.textId_) {
    // The copied graphics still name the source object as their anchor, so they are pointed at
    // this copy.
    text_->GetPlacement().anchorProvider = this;
    if (background_) {
        background_->GetPlacement().anchorProvider = this;
    }
}

TText::~TText() {
    for (Graphic* graphic : {static_cast<Graphic*>(text_.Get()), static_cast<Graphic*>(background_.Get())}) {
        // The graphics are reference counted and may be held elsewhere. Clearing only an anchor
        // that still names this object leaves none pointing at a destroyed object.
        if (graphic != nullptr && graphic->GetPlacement().anchorProvider == this) {
            graphic->GetPlacement().anchorProvider = nullptr;
        }
    }
}

RefCounterPtr<BitmapFont> TText::CreateFont() const {
    // The font setting is read anew on each call, so a reload sees the current setting.
    return CreateFontFromSetting(GetScreen().GetContext().GetFontManager(),
                                 GetSettings()->GetString("Source{ff}"));
}

void TText::Reload() {
    const RefCounterPtr<BitmapFont> font = CreateFont();
    // A fixed text keeps its shown string and gets only the new font; any other text is resolved
    // again in the current language.
    if (fixedText_) {
        text_->SetFont(font);
    } else {
        text_->SetFontAndText(font, GetDisplayText());
    }
}

RefCounterPtr<TObject> TText::Clone() {
    // The clone resolves its own text in its constructor; a fixed text then replaces it through
    // ShowText.
    const auto clone = MakeRef<TText>(GetScreen(), GetSettings(), GetParentLink());
    if (fixedText_) {
        clone->ShowText(text_->GetText());
    }
    return clone;
}

void TText::Update(float /*seconds*/) {
    // The glyphs take the pixel snap first, before the background copies the text's placement.
    text_->CopyPixelSnapToGlyphs();
    if (background_) {
        // The background uses the box width, not the text's width, so it spans the whole box.
        background_->SetSize(text_->GetBoxWidth(), text_->GetHeight());
        // Copying the placement also copies the anchor to this object, so the background is
        // anchored only from the first update on.
        background_->GetPlacement() = text_->GetPlacement();
    }
}

void TText::Draw() {
    if (background_) {
        // Drawn before the text, so the text lies on top.
        background_->Draw();
    }
    text_->Draw();
}

void TText::SetText(const std::string& textId) {
    // Stored first, because GetDisplayText reads it.
    textId_ = textId;
    ShowText(GetDisplayText());
}

void TText::SetTextFitted(const std::string& text) {
    ShowText(text);
    // For "abcdefgh" (8 bytes) and a box that holds "abc...": the full text fails, then length 5
    // shows "abcde...", then 4 and 3, and "abc..." fits. A text of three bytes or fewer gets one
    // try at its first character.
    size_t length = text.size() > 3 ? text.size() - 3 : 1;
    const size_t firstCharacter = FirstCharacterEnd(text);
    // A text that fits at once skips the loop.
    while (length >= 1 && !text_->GetLayout().Fits()) {
        const size_t cut = CutAtCharacter(text, length);
        ShowText(text.substr(0, cut) + kEllipsis);
        // Going one byte below the cut lets CutAtCharacter back off to the previous whole
        // character. At the first character the loop stops, leaving that character and "..." shown
        // even if they still do not fit.
        length = cut <= firstCharacter ? 0 : cut - 1;
    }
}

std::string TText::GetDisplayText() const {
    if (!textId_.empty()) {
        return GetTextByQualifiedId(textId_);
    }
    bool missing = false;
    std::string text = GetSettings()->GetString("Text{ff}", std::string(), &missing);
    // A literal "Text{ff}" takes precedence over any text id in the settings.
    return missing ? GetTextByQualifiedId(GetTextId()) : text;
}

std::string TText::GetTextId() const {
    bool missing = false;
    const std::string id = GetSettings()->GetString("TextId{ff}", std::string(), &missing);
    // Without "TextId{ff}" the settings path itself serves as the qualified id.
    return missing ? GetSettingsPath() : QualifyTextId(GetSettingsPath(), id);
}

void TText::ShowText(const std::string& text) {
    // An unchanged string skips the new layout.
    if (text == text_->GetText()) {
        return;
    }
    // The current font is kept; SetFontAndText lays the new string out with it.
    const RefCounterPtr<BitmapFont> font = text_->GetDrawer()->GetFont();
    text_->SetFontAndText(font, text);
}

}  // namespace kol
