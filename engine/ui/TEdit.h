#pragma once

#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Text.h"
#include "engine/ui/TControl.h"
#include "engine/ui/TControlEventPublisher.h"

namespace kol {

// Expands "a..b" ranges of a character list to every character from a to b,
// counted per UTF-16 character, so that ranges of letters beyond ASCII work.
// A ".." without a character on both sides stays as written.
std::u16string ExpandCharacterList(const std::string& list);

// A one-line text entry in the font "Source{ff}" within "Width{ff}" by
// "Height{ff}". It takes typed characters while it has its screen's
// keyboard focus (a click on it gives it the focus), through "WhiteList" or,
// when that is empty, "BlackList", as long as the font has them and the text
// still fits its width. "Capitalize{ff}" shows capitals,
// "CapitalizeFirstLetter" upper-cases a character typed into a blank text,
// "SoundActive" plays the event "SoundSource" for each accepted character,
// and a "Cursor" child (its own "Source{ff}") is the blinking caret.
class TEdit : public TControl, public TControlEventPublisher {
public:
    // However wide the field, typing stops at this many characters.
    static constexpr size_t kMaxTypedLength = 256;

    TEdit(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    ~TEdit() override;

    // The font again, with the current text.
    void Reload() override;
    RefCounterPtr<TObject> Clone() override;
    // Places the caret and blinks it, while the field has the focus.
    void Update(float seconds) override;
    void Draw() override;
    Graphic* GetGraphic() override { return text_.Get(); }

    EventSubscription SubscribeControlEvents(TControlListEventSink& sink) override;

    // Any length; the caret goes to the end. No event.
    void SetText(const std::string& text);
    std::string GetText() const;
    // The field's width in world units; SetWidth changes it for this object
    // only, its settings keep the layout's value.
    float GetWidth() const { return width_; }
    void SetWidth(float width);
    int GetCaretIndex() const { return caretIndex_; }
    Text& GetTextGraphic() const { return *text_; }
    // Null without a "Cursor" child.
    Sprite* GetCaret() const { return caret_.Get(); }
    float GetBlinkTimer() const { return blinkTimer_; }

    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    void OnChar(KeyboardInputEventSource* sender, char16_t character) override;
    void OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override;

private:
    RefCounterPtr<BitmapFont> CreateFont() const;
    bool IsAllowed(char16_t character) const;
    bool IsBlank() const;
    // Lays the text out in the text graphic.
    void ShowText(const std::u16string& text);
    // The width of the first length characters as laid out.
    float MeasureLaidOutWidth(size_t length) const;
    // True when the point was on the field.
    bool HandleRelease(const MouseInputEvent& event);
    int GetCaretIndexAt(float x) const;
    void FireTextChanged();

    EventSourceT<TEditEventSink> events_;
    RefCounterPtr<Text> text_;
    RefCounterPtr<Sprite> caret_;
    int caretIndex_ = 0;
    float blinkTimer_ = 0.0f;
    bool soundActive_ = false;
    std::string soundSource_;
    bool soundPending_ = false;
    bool capitalizeFirstLetter_ = false;
    float width_ = 0.0f;
    float height_ = 0.0f;
    std::u16string textWide_;
    std::u16string blackList_;
    std::u16string whiteList_;
};

}  // namespace kol
