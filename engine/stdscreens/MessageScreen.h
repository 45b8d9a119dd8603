#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TiledSprite.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/MessageDescription.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"

namespace kol {

// The engine's message box: a popup with an optional "Header", the required
// "Message" text, the picture of the message under it, a centred row of the
// standard buttons "OK", "Yes", "No" and "Cancel", optional frame images
// "SourceTop" and "SourceBottom", and the message's sound, played once. Its
// height follows its content, up to the window's.
//
// The screen the standard screen factory keeps serves as a template: Create
// makes the message box that is shown. Layout keys besides those of a
// popup: "OffsetImage{ff}", "OffsetButton{ff}", "OffsetBottom{ff}" and
// "DistanceButton{ff}" (10 each).
class MessageScreen : public TModalScreen {
public:
    // Option bits of a message.
    static constexpr int kClaimHitsInside = 1;
    static constexpr int kCloseOnClickOutside = 2;

    // The popup of the layout at the path. Throws when it has no "Message" text.
    MessageScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath,
                  ProgressInfo progress);
    // The same from a parsed layout, made from the template (null: none).
    MessageScreen(const RefCounterPtr<GameContext>& context, const RefCounterPtr<MessageScreen>& pattern,
                  const ScreenDescription& description, ProgressInfo progress);

    // A new message box of this layout with the message, closed by a click outside.
    RefCounterPtr<MessageScreen> Create(const MessageDescription& message);
    // Shows the message's texts, picture and buttons and fits the popup to them.
    void SetMessage(const MessageDescription& message, int options);
    // Shows the texts in place of the message's, read again after a change of
    // language, and fits the popup to them; buttons, picture and sound stay.
    void ShowTexts(const std::string& header, const std::string& message);

    // Escape answers Cancel, else No; Enter (not with Alt) answers OK, else Yes.
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    // Builds the box anew from its template, or from its layout.
    void Reload(ProgressInfo progress) override;
    // Plays the pending sound once, after the base update.
    void Update() override;
    // The frame images, the screen, then the picture.
    void Render() override;
    void OnClickOutside(const MouseButtonEvent& event) override;
    void OnMouseHitTest(MouseInputEventSource* sender, MouseInputEvent& event) override;
    void OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnTouchHitTest(TouchInputEventSource* sender, TouchInputEvent& touch) override;
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override;
    // The standard buttons answer their kind; any other closes with its name.
    void OnButtonClick(TControl& button) override;

    const MessageDescription& GetMessage() const { return message_; }
    int GetOptions() const { return options_; }
    // Null without the frame image.
    TiledSprite* GetTopImage() const { return topImage_.Get(); }
    TiledSprite* GetBottomImage() const { return bottomImage_.Get(); }
    const std::vector<RefCounterPtr<TButton>>& GetRowButtons() const { return rowButtons_; }

private:
    // The standard buttons in code order: OK, Yes, No, Cancel.
    static constexpr size_t kStandardButtonCount = 4;

    void ReadLayout();
    void ChooseButtons();
    void LayOut();
    // Lays the text out to its own height; the bottom of the text.
    float LayOutText(float screenTop);
    void PlaceButtonRow(float top);
    float GetContentWidth(float height);
    void ShowText(TText& object, const std::string& text);
    // The offset that the message text's anchor provider adds for the codes.
    FloatPoint GetAnchorOffset(int horizontalAnchor, int verticalAnchor) const;
    // Present, enabled and not grayed.
    bool IsUsable(size_t button) const;
    bool IsClaimedByThisScreen(const MouseInputEvent& event) const;
    MouseHitDepth GetClaimDepth() const;

    ScreenRefCounterPtr<MessageScreen> template_;
    MessageDescription message_;
    RefCounterPtr<TText> header_;
    RefCounterPtr<TText> text_;
    int options_ = kCloseOnClickOutside;
    float imageOffset_ = 10.0f;
    float buttonOffset_ = 10.0f;
    float bottomOffset_ = 10.0f;
    float buttonDistance_ = 10.0f;
    float rowHeight_ = 0.0f;
    RefCounterPtr<TiledSprite> topImage_;
    RefCounterPtr<TiledSprite> bottomImage_;
    RefCounterPtr<Sprite> picture_;
    std::array<RefCounterPtr<TButton>, kStandardButtonCount> buttons_;
    std::vector<RefCounterPtr<TButton>> rowButtons_;
    std::string pendingSound_;
};

}  // namespace kol
