/*
 * Runs a single-line text field. Each typed character must pass the white and black lists and have
 * a glyph in the font; it is then inserted at the caret and kept only while the laid-out text
 * still fits the width. The typed text lives in textWide_ as UTF-16, with caretIndex_ counting its
 * code units, while text_ only shows it. A trial insert is shown first so it can be measured, then
 * shown back to the old text when refused. A release inside the text takes the keyboard focus, or
 * moves the caret when the control already has it. Update places and blinks the caret, and Draw
 * plays the pending typing sound.
 */
#include "engine/ui/TEdit.h"

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/graphics/TextLayout.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/ui/FontSetting.h"
#include "engine/ui/PlacementSettings.h"

namespace kol {

namespace {

constexpr const char* kSourceKey = "Source{ff}";
constexpr int kEditLayoutFlags = kTextCenterVertically | kTextSingleLine;

// The caret shows in the first half of each blink and blinks every 1.25 s.
constexpr float kBlinkSpeed = 0.8f;
constexpr float kBlinkVisibleAbove = 0.5f;

// Only an absent key raises the error; a key that is present but empty passes.
void RequireSource(const SettingsNode& settings) {
    bool missing = false;
    settings.GetString(kSourceKey, std::string(), &missing);
    if (missing) {
        settings.RaiseMissingChild(kSourceKey);
    }
}

}  // namespace

std::u16string ExpandCharacterList(const std::string& list) {
    const std::u16string text = Utf8ToWide(list);
    std::u16string expanded;
    size_t index = 0;
    while (index < text.size()) {
        // A range takes four code units: "a..d" expands to "abcd". A trailing "a.." is taken
        // literally, and a range whose end comes before its start adds nothing.
        const bool isRange = index + 3 < text.size() && text[index + 1] == u'.' && text[index + 2] == u'.';
        if (!isRange) {
            expanded += text[index];
            ++index;
            continue;
        }
        // The loop counts in char32_t so it stays finite when a range ends at the largest UTF-16
        // unit, where a char16_t counter would wrap.
        for (char32_t character = text[index]; character <= text[index + 3]; ++character) {
            expanded += static_cast<char16_t>(character);
        }
        index += 4;
    }
    return expanded;
}

TEdit::TEdit(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
    : TControl(screen, settings, parent) {
    const SettingsNode& node = *settings;
    RequireSource(node);
    width_ = ReadSettingFloatScaled(node, "Width{ff}", 0.0f);
    height_ = ReadSettingFloatScaled(node, "Height{ff}", 0.0f);
    const int flags =
        node.GetBool("Capitalize{ff}", false) ? kEditLayoutFlags | kTextCapitalise : kEditLayoutFlags;
    text_ = MakeRef<Text>(width_, height_, CreateFont(), std::string(), true, flags, 0.0f, 0.0f);
    capitalizeFirstLetter_ = node.GetBool("CapitalizeFirstLetter", false);
    ReadPlacementSettings(text_->GetPlacement(), node);
    ApplyChangeCenter(node, *text_);
    soundActive_ = node.GetBool("SoundActive", false);
    if (soundActive_) {
        soundSource_ = node.GetString("SoundSource");
    }
    RefCounterPtr<SettingsNode> cursor;
    if (settings->GetChild("Cursor", false, cursor)) {
        RequireSource(*cursor);
        // The caret exists only when this child is given, and Home, Left and Right move the caret
        // only when it does.
        const CachedTexture texture = screen.GetContext().GetGraphicCache()->FindOrCreateTexture(
            0, ResourceLocator(cursor->GetString(kSourceKey)), 1);
        caret_ = MakeRef<Sprite>(screen.GetContext().GetRenderer(), texture.texture);
    }
    whiteList_ = ExpandCharacterList(node.GetString("WhiteList"));
    blackList_ = ExpandCharacterList(node.GetString("BlackList"));
    text_->GetPlacement().anchorProvider = this;
    if (caret_) {
        // The caret copies the text's placement, anchor provider included, so the two are placed
        // alike; only the caret's center changes.
        caret_->GetPlacement() = text_->GetPlacement();
        caret_->GetPlacement().center = {0.5f, 0.5f};
    }
}

TEdit::~TEdit() {
    if (text_->GetPlacement().anchorProvider == this) {
        text_->GetPlacement().anchorProvider = nullptr;
    }
}

RefCounterPtr<BitmapFont> TEdit::CreateFont() const {
    return CreateFontFromSetting(GetScreen().GetContext().GetFontManager(),
                                 GetSettings()->GetString(kSourceKey));
}

void TEdit::Reload() {
    // Rereads the font, which may depend on the language, and shows the typed text with it. The
    // caret index stays as it was.
    text_->SetFontAndText(CreateFont(), WideToUtf8(textWide_));
}

RefCounterPtr<TObject> TEdit::Clone() {
    return MakeRef<TEdit>(GetScreen(), GetSettings(), GetParentLink());
}

EventSubscription TEdit::SubscribeControlEvents(TControlListEventSink& sink) {
    return EventSubscription(events_, static_cast<TEditEventSink*>(&sink));
}

void TEdit::SetText(const std::string& text) {
    const std::u16string wide = Utf8ToWide(text);
    if (wide != textWide_) {
        textWide_ = wide;
        ShowText(textWide_);
    }
    // The caret moves to the end even when the text did not change.
    caretIndex_ = static_cast<int>(textWide_.size());
}

void TEdit::SetWidth(float width) {
    width_ = width;
    // Later typing is measured against the new width.
    text_->SetBoxSize(width_, height_);
}

std::string TEdit::GetText() const {
    return WideToUtf8(textWide_);
}

void TEdit::ShowText(const std::u16string& text) {
    text_->SetFontAndText(text_->GetDrawer()->GetFont(), WideToUtf8(text));
}

float TEdit::MeasureLaidOutWidth(size_t length) const {
    FloatRect line;
    // Measures the first length characters as currently laid out, that is, whatever ShowText set
    // last. This is why OnChar shows the candidate before measuring it.
    text_->GetLayout().GetCharRangeRect(line, 0, static_cast<int>(length));
    return line.right - line.left;
}

bool TEdit::IsAllowed(char16_t character) const {
    if (!whiteList_.empty()) {
        return whiteList_.find(character) != std::u16string::npos;
    }
    return blackList_.find(character) == std::u16string::npos;
}

bool TEdit::IsBlank() const {
    // An empty field or one holding only spaces counts as blank, so a letter typed after leading
    // spaces is still capitalized.
    return textWide_.find_first_not_of(u' ') == std::u16string::npos;
}

void TEdit::OnChar(KeyboardInputEventSource* /*sender*/, char16_t character) {
    // A character the font cannot draw is dropped before anything changes, and no event fires for
    // it.
    if (!IsAllowed(character) || text_->GetDrawer()->GetFontImpl().FindGlyph(character) == nullptr) {
        return;
    }
    if (capitalizeFirstLetter_ && IsBlank()) {
        character = ToUpperWide(std::u16string(1, character)).front();
    }
    std::u16string candidate = textWide_;
    candidate.insert(static_cast<size_t>(caretIndex_), 1, character);
    ShowText(candidate);
    // The limit is checked against the old length, so the text can grow to exactly
    // kMaxTypedLength. When refused, the old text is shown again, but the changed event still
    // fires.
    if (textWide_.size() < kMaxTypedLength && MeasureLaidOutWidth(candidate.size()) <= width_) {
        textWide_ = std::move(candidate);
        ++caretIndex_;
        soundPending_ = soundActive_;
    } else {
        ShowText(textWide_);
    }
    FireTextChanged();
}

void TEdit::OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode key) {
    // Any key restarts the blink with the caret visible.
    blinkTimer_ = 1.0f;
    const int length = static_cast<int>(textWide_.size());
    switch (key) {
        case kKeyBackspace:
            if (caretIndex_ > 0) {
                --caretIndex_;
                // Backspace erases the unit before the caret and moves the caret back; Delete
                // erases the unit at the caret and leaves the caret where it is.
                textWide_.erase(static_cast<size_t>(caretIndex_), 1);
                ShowText(textWide_);
                FireTextChanged();
            }
            break;
        case kKeyDelete:
            if (caretIndex_ < length) {
                textWide_.erase(static_cast<size_t>(caretIndex_), 1);
                ShowText(textWide_);
                FireTextChanged();
            }
            break;
        case kKeyPageUp:
        case kKeyHome:
            if (caret_) {
                caretIndex_ = 0;
            }
            break;
        case kKeyPageDown:
        case kKeyEnd:
            caretIndex_ = length;
            break;
        case kKeyLeft:
            if (caret_ && caretIndex_ > 0) {
                --caretIndex_;
            }
            break;
        case kKeyRight:
            if (caret_ && caretIndex_ < length) {
                ++caretIndex_;
            }
            break;
        default:
            break;
    }
}

void TEdit::FireTextChanged() {
    // The field is held alive in case a listener releases it while the event is firing.
    const RefCounterPtr<TEdit> keepAlive(this);
    events_.Fire(&TEditEventSink::OnEditTextChanged, *this);
}

bool TEdit::HandleRelease(const MouseInputEvent& event) {
    const Screen& screen = GetScreen();
    const WorldMapping mapping = screen.GetWorldProjection()->GetMapping(*screen.GetContext().GetWindow());
    const FloatPoint point = MapWindowToWorld({event.x, event.y}, mapping);
    const FloatRect bounds = text_->GetBounds(true);
    if (!IsPointInRect(point, bounds)) {
        return false;
    }
    if (HasFocus()) {
        // A release on an unfocused field only focuses it; the caret moves only when the field is
        // already focused.
        caretIndex_ = GetCaretIndexAt(point.x - bounds.left);
    } else {
        Focus();
    }
    return true;
}

int TEdit::GetCaretIndexAt(float x) const {
    const int length = static_cast<int>(textWide_.size());
    const TextLayout& layout = text_->GetLayout();
    for (int index = 0; index < length; ++index) {
        FloatRect character;
        layout.GetCharRangeRect(character, index, 1);
        // The caret goes before the first character whose middle lies right of x. With characters
        // spanning 0-10 and 10-20, x = 12 gives index 1 and x = 16 gives 2.
        if ((character.left + character.right) * 0.5f > x) {
            return index;
        }
    }
    return length;
}

void TEdit::OnMouseUp(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) {
    HandleRelease(event.event);
}

void TEdit::OnTouchEnd(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    for (const TouchInputEvent& touch : touches) {
        if (HandleRelease(touch)) {
            // Each touch that hits asks the window for text input again, including when the field
            // already had focus and Focus was not called.
            GetScreen().GetContext().GetWindow()->SetTextInputActive(true);
        }
    }
}

void TEdit::Update(float seconds) {
    if (!caret_ || !HasFocus()) {
        return;
    }
    const FloatRect bounds = text_->GetBounds(false);
    float caretX = bounds.left;
    if (caretIndex_ > 0) {
        FloatRect before;
        text_->GetLayout().GetCharRangeRect(before, 0, caretIndex_);
        caretX += before.right;
    }
    // The caret's x is the text's left edge plus the right side of the characters before it; its y
    // is the middle of the field height.
    caret_->GetPlacement().positions[0] = {caretX, bounds.top + height_ * 0.5f};
    blinkTimer_ -= seconds * kBlinkSpeed;
    if (blinkTimer_ < 0.0f) {
        blinkTimer_ = 1.0f;
    }
    // A visible caret takes the text's combined alpha, so it fades together with the text.
    caret_->SetAlpha(blinkTimer_ > kBlinkVisibleAbove ? text_->GetAlpha(kCombinedComponent) : 0.0f, 0);
}

void TEdit::Draw() {
    if (soundActive_ && soundPending_) {
        // The sound plays from Draw at most once per frame, however many characters were accepted
        // since the last frame.
        GetScreen().GetContext().GetSoundEngine().Play(soundSource_);
        soundPending_ = false;
    }
    text_->Draw();
    if (caret_ && HasFocus()) {
        caret_->Draw();
    }
}

}  // namespace kol
