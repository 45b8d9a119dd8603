/*
 * Runs a message popup. The layout is read once: an optional header, the required Message text,
 * four standard buttons, spacing values and optional top and bottom frame images. SetMessage fills
 * the texts, enables the listed buttons and calls LayOut. LayOut stacks the text, an optional
 * picture and a centred button row downward, sizes the screen and crops the top frame to the
 * content height. Keys and clicks map to result kinds through kStandardButtons. The options decide
 * whether a click outside closes the box and whether hits inside are claimed and turned into
 * OnClickInside calls. Screens made by Create keep their pattern, and Reload rebuilds them through
 * it.
 */
#include "engine/stdscreens/MessageScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/ImageTilesLoaderFromCache.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenRegistry.h"
#include "engine/ui/ControlHitDepth.h"
#include "engine/ui/TObjectList.h"

namespace kol {
namespace {

// The widest and tallest tile, in pixels, used when loading a frame image.
constexpr int kFrameTileSizeLimit = 1024;

// Links a button's layout name and message code to the result kind that clicking it produces.
struct StandardButton {
    const char* name;
    int32_t code;
    int32_t resultKind;
};

// In code order; the index is the button's place in the screen's table.
constexpr std::array<StandardButton, 4> kStandardButtons = {{
    {"OK", kMessageButtonOk, ModalResult::kOk},
    {"Yes", kMessageButtonYes, ModalResult::kYes},
    {"No", kMessageButtonNo, ModalResult::kNo},
    {"Cancel", kMessageButtonCancel, ModalResult::kNone},
}};
// These indices must follow the order of kStandardButtons, because buttons_ is filled in that same
// order.
constexpr size_t kOk = 0;
constexpr size_t kYes = 1;
constexpr size_t kNo = 2;
constexpr size_t kCancel = 3;

RefCounterPtr<TiledSprite> LoadFrameImage(GameContext& context, const std::string& source) {
    // A layout without the source key gets no frame; LayOut, GetContentWidth and Render all skip a
    // null frame.
    if (source.empty()) {
        return nullptr;
    }
    ImageTilesLoaderFromCache loader(context.GetGraphicCache(), ResourceLocator(source));
    return MakeRef<TiledSprite>(loader, context.GetRenderer(), 0, kFrameTileSizeLimit, kFrameTileSizeLimit,
                                false);
}

// Hangs the graphic from its top centre at the offset from the anchors'
// edges of the message text's provider.
void HangFrom(ObjectPlacement& placement, const PositionCensor* provider, int horizontalAnchor,
              const FloatPoint& offset) {
    placement.anchorProvider = provider;
    placement.horizontalAnchor = horizontalAnchor;
    placement.verticalAnchor = kAnchorTop;
    // A centre of (0.5, 0) puts the top middle of the graphic at the given offset.
    placement.center = {0.5f, 0.0f};
    placement.positions[0] = offset;
}

float GetButtonWidth(const TButton& button) {
    // The width comes from the animation theme's size and the height from the animation itself.
    return static_cast<float>(button.GetCore().GetAnimation().GetTheme()->GetSize().width);
}

float GetButtonHeight(const TButton& button) {
    return static_cast<float>(button.GetCore().GetAnimation().GetHeight());
}

}  // namespace

MessageScreen::MessageScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath,
                             ProgressInfo progress)
    : MessageScreen(context, nullptr, ScreenDescription::Find(layoutPath, ScreenKind::Popup, nullptr),
                    std::move(progress)) {}

MessageScreen::MessageScreen(const RefCounterPtr<GameContext>& context,
                             const RefCounterPtr<MessageScreen>& pattern,
                             const ScreenDescription& description, ProgressInfo progress)
    : TModalScreen(context, description, std::move(progress)), template_(pattern) {
    // The layout is read in the constructor. A missing Message text raises, so every built screen
    // has text_, and later code dereferences it freely.
    ReadLayout();
}

void MessageScreen::ReadLayout() {
    const TObjectList& objects = GetObjects();
    objects.FindObject("Header", header_);
    if (!objects.FindObject("Message", text_)) {
        RaiseTObjectNotFound<TText>("Message");
    }
    for (size_t index = 0; index < kStandardButtonCount; ++index) {
        objects.FindObject(kStandardButtons[index].name, buttons_[index]);
    }
    const SettingsNode& node = *GetDescription().node;
    imageOffset_ = ReadSettingFloatScaled(node, "OffsetImage{ff}", 10.0f);
    buttonOffset_ = ReadSettingFloatScaled(node, "OffsetButton{ff}", 10.0f);
    bottomOffset_ = ReadSettingFloatScaled(node, "OffsetBottom{ff}", 10.0f);
    buttonDistance_ = ReadSettingFloatScaled(node, "DistanceButton{ff}", 10.0f);
    topImage_ = LoadFrameImage(GetContext(), node.GetString("SourceTop"));
    bottomImage_ = LoadFrameImage(GetContext(), node.GetString("SourceBottom"));
}

RefCounterPtr<MessageScreen> MessageScreen::Create(const MessageDescription& message) {
    // The new screen shares this screen's description and keeps this screen as its pattern. It
    // always closes on a click outside, whatever options this screen has.
    const auto screen = MakeRef<MessageScreen>(GetContextPtr(), RefCounterPtr<MessageScreen>(this),
                                               GetDescription(), ProgressInfo());
    screen->SetMessage(message, kCloseOnClickOutside);
    return screen;
}

void MessageScreen::SetMessage(const MessageDescription& message, int options) {
    // The order matters. ChooseButtons sets rowButtons_ and rowHeight_, which LayOut then reads.
    message_ = message;
    options_ = options;
    if (header_) {
        ShowText(*header_, message.header);
    }
    ShowText(*text_, message.message);
    picture_ = message.image;
    // The sound is only stored here; the next Update plays it.
    pendingSound_ = message.sound;
    ChooseButtons();
    LayOut();
}

void MessageScreen::ShowTexts(const std::string& header, const std::string& message) {
    // Only the texts change. The buttons, picture and options stay as they are, and the layout
    // runs again for the new text size.
    message_.header = header;
    message_.message = message;
    if (header_) {
        ShowText(*header_, header);
    }
    ShowText(*text_, message);
    LayOut();
}

void MessageScreen::ShowText(TText& object, const std::string& text) {
    Text& graphic = object.GetTextGraphic();
    // Unchanged text is left alone. New text keeps the drawer's current font. The text is marked
    // fixed either way.
    if (graphic.GetText() != text) {
        graphic.SetFontAndText(graphic.GetDrawer()->GetFont(), text);
    }
    object.SetFixedText(true);
}

// The listed buttons are shown; those the layout does not place itself
// form the row.
void MessageScreen::ChooseButtons() {
    rowButtons_.clear();
    for (const RefCounterPtr<TButton>& button : buttons_) {
        if (button) {
            // Every standard button is disabled first, so only those the message lists end up
            // shown.
            button->SetEnabled(false);
        }
    }
    for (int32_t code : message_.buttons) {
        const auto found = std::ranges::find_if(
            kStandardButtons, [code](const StandardButton& entry) { return entry.code == code; });
        if (found == kStandardButtons.end()) {
            // Codes that match no standard button are ignored.
            continue;
        }
        const RefCounterPtr<TButton>& button =
            buttons_[static_cast<size_t>(found - kStandardButtons.begin())];
        if (!button) {
            continue;
        }
        button->SetEnabled(true);
        const FloatPoint placed = SumPlacementOffsets(button->GetGraphic()->GetPlacement().positions);
        // A button whose placement offsets sum to zero has no position of its own, so it joins the
        // row. Any other enabled button stays where the layout puts it.
        if (placed.x == 0.0f && placed.y == 0.0f) {
            rowButtons_.push_back(button);
        }
    }
    // rowHeight_ becomes the tallest row button. It stays 0 when the row is empty, and LayOut uses
    // that to leave out the row and its offset.
    rowHeight_ = 0.0f;
    for (const RefCounterPtr<TButton>& button : rowButtons_) {
        if (button->IsEnabled()) {
            rowHeight_ = std::max(rowHeight_, GetButtonHeight(*button));
        }
    }
}

// Positions run down from the screen's top edge and across from the anchor
// edges of the message text's provider.
void MessageScreen::LayOut() {
    // The frames and the picture hang from the same anchor provider as the text, so they line up
    // with it.
    const PositionCensor* provider = text_->GetTextGraphic().GetPlacement().anchorProvider;
    if (topImage_) {
        HangFrom(topImage_->GetPlacement(), provider, kAnchorHorizontalMiddle, {0.0f, 0.0f});
    }
    // bottom is measured from the screen's top edge and starts at the bottom of the text.
    float bottom = LayOutText(GetBounds().top);
    if (picture_) {
        const ObjectPlacement& textPlacement = text_->GetTextGraphic().GetPlacement();
        const FloatRect textBounds = text_->GetTextGraphic().GetBounds(true);
        const FloatPoint anchor = GetAnchorOffset(textPlacement.horizontalAnchor, kAnchorNone);
        // The picture is centred under the text. Example: text bounds from 100 to 300 with an
        // anchor x of 200 give an x offset of 0.
        HangFrom(picture_->GetPlacement(), provider, textPlacement.horizontalAnchor,
                 {(textBounds.left + textBounds.right) / 2.0f - anchor.x, bottom + imageOffset_});
        bottom += imageOffset_ + static_cast<float>(picture_->GetHeight());
    }
    if (rowHeight_ > 0.0f) {
        PlaceButtonRow(bottom + buttonOffset_);
        bottom += buttonOffset_ + rowHeight_;
    }
    // Example: text bottom 80, picture 40 high at offset 10, a row 30 high at offset 10 and a
    // bottom offset of 10 give 80+10+40 = 130, then 130+10+30 = 170, then ceil(170+10) = 180.
    bottom = std::ceil(bottom + bottomOffset_);
    if (bottomImage_) {
        HangFrom(bottomImage_->GetPlacement(), provider, kAnchorHorizontalMiddle, {0.0f, bottom});
    }
    const FloatRect bounds = GetBounds();
    // The width is worked out before the bottom frame's height is added, so the top frame is
    // cropped to the content alone.
    const float contentWidth = GetContentWidth(bottom);
    if (bottomImage_) {
        bottom += static_cast<float>(bottomImage_->GetHeight());
    }
    // The screen never grows past its current bounds in either direction.
    SetSize(std::min(contentWidth, bounds.right - bounds.left), std::min(bottom, bounds.bottom - bounds.top));
    if (GetStyler()) {
        GetStyler()->Apply(*this);
    }
}

float MessageScreen::LayOutText(float screenTop) {
    Text& text = text_->GetTextGraphic();
    // A box height of 0 lets GetHeight measure the whole text. The box is then fixed to that
    // height.
    text.SetBoxSize(text.GetBoxWidth(), 0.0f);
    const float height = text.GetHeight();
    text.SetBoxSize(text.GetBoxWidth(), height);
    // Returns the text's bottom relative to the screen top: the text's top minus the screen top,
    // plus its height.
    return text.GetBounds(true).top - screenTop + height;
}

// Shows as much of the top image as the content is high.
float MessageScreen::GetContentWidth(float height) {
    if (topImage_) {
        const int width = topImage_->GetWidth();
        // The top frame is cut to the content height, and its full width becomes the screen width.
        topImage_->SetSourceRect({0, 0, width, static_cast<int32_t>(height)});
        return static_cast<float>(width);
    }
    const FloatRect bounds = GetBounds();
    float width = std::trunc(bounds.right - bounds.left);
    if (!rowButtons_.empty()) {
        const float centre = GetAnchorOffset(kAnchorHorizontalMiddle, kAnchorNone).x;
        const float rowRight = rowButtons_.back()->GetBounds().right - centre;
        const float textOffset = SumPlacementOffsets(text_->GetTextGraphic().GetPlacement().positions).x;
        // The row's right end, measured from the centre anchor, is doubled so the row fits on both
        // sides, then the text's x offset is added. Example: a centre at 400 and a last button
        // ending at 560 give at least 320 plus that offset.
        width = std::trunc(std::max(width, 2.0f * rowRight + textOffset));
    }
    return width;
}

void MessageScreen::PlaceButtonRow(float top) {
    float total = 0.0f;
    for (const RefCounterPtr<TButton>& button : rowButtons_) {
        if (button->IsEnabled()) {
            // Widths are summed with one buttonDistance_ between neighbours. Example: two buttons
            // 100 wide with a distance of 20 give 220, so x starts at -110.
            total += (total > 0.0f ? buttonDistance_ : 0.0f) + GetButtonWidth(*button);
        }
    }
    float x = -total / 2.0f;
    for (const RefCounterPtr<TButton>& button : rowButtons_) {
        if (!button->IsEnabled()) {
            continue;
        }
        ObjectPlacement& placement = button->GetGraphic()->GetPlacement();
        const float width = GetButtonWidth(*button);
        placement.horizontalAnchor = kAnchorHorizontalMiddle;
        placement.verticalAnchor = kAnchorTop;
        // The centre fraction is added back so that the button's left edge lands at x and its top
        // at top.
        placement.positions[0] = {x + width * placement.center.x,
                                  top + GetButtonHeight(*button) * placement.center.y};
        x += width + buttonDistance_;
    }
}

FloatPoint MessageScreen::GetAnchorOffset(int horizontalAnchor, int verticalAnchor) const {
    FloatPoint offset;
    const PositionCensor* provider = text_->GetTextGraphic().GetPlacement().anchorProvider;
    if (provider != nullptr) {
        provider->Censor(horizontalAnchor, verticalAnchor, offset);
    }
    return offset;
}

bool MessageScreen::IsUsable(size_t button) const {
    const RefCounterPtr<TButton>& found = buttons_[button];
    // A button can answer a key only when it exists, is enabled and is not grayed.
    return found && found->IsEnabled() && !found->GetCore().IsGrayed();
}

// The first close wins: a box with both Cancel and No answers Cancel to
// Escape, one with both OK and Yes answers OK to Enter.
void MessageScreen::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    if (key == kKeyEscape) {
        if (IsUsable(kCancel)) {
            CloseWithResult({ModalResult::kNone, std::string()});
        } else if (IsUsable(kNo)) {
            CloseWithResult({ModalResult::kNo, std::string()});
        }
        // Escape leaves the box open when neither Cancel nor No can be used.
        return;
    }
    const bool enter = key == kKeyAnyEnter || key == kKeyPadEnter;
    // Only the two Enter keys act, and never with Alt held.
    if (!enter || (sender != nullptr && sender->IsKeyDown(kKeyAlt))) {
        return;
    }
    if (IsUsable(kOk)) {
        CloseWithResult({ModalResult::kOk, std::string()});
    } else if (IsUsable(kYes)) {
        CloseWithResult({ModalResult::kYes, std::string()});
    }
}

void MessageScreen::OnButtonClick(TControl& button) {
    for (const StandardButton& standard : kStandardButtons) {
        if (button.GetId() == standard.name) {
            // A standard button closes with its mapped kind, so Cancel gives kNone.
            CloseWithResult({standard.resultKind, std::string()});
            return;
        }
    }
    // Any other button closes with its id as the command.
    CloseWithCommand(button);
}

void MessageScreen::OnClickOutside(const MouseButtonEvent& event) {
    // Without the option, a click outside is ignored. Screens made by Create always carry the
    // option.
    if ((options_ & kCloseOnClickOutside) != 0) {
        TModalScreen::OnClickOutside(event);
    }
}

MouseHitDepth MessageScreen::GetClaimDepth() const {
    // The claim depth and the check in IsClaimedByThisScreen use the same value, the depth of the
    // message text.
    return ToControlHitDepth(text_->GetTextGraphic().GetDepth());
}

void MessageScreen::OnMouseHitTest(MouseInputEventSource* /*sender*/, MouseInputEvent& event) {
    // Hits inside the screen's bounds are claimed at the claim depth, so a later release can be
    // recognised as this screen's own.
    if ((options_ & kClaimHitsInside) != 0 && IsInsideBounds(MapToWorld(event))) {
        event.ClaimHit(GetClaimDepth(), std::string(), std::string());
    }
}

void MessageScreen::OnTouchHitTest(TouchInputEventSource* /*sender*/, TouchInputEvent& touch) {
    if ((options_ & kClaimHitsInside) != 0 && IsInsideBounds(MapToWorld(touch))) {
        touch.ClaimHit(GetClaimDepth(), std::string(), std::string());
    }
}

bool MessageScreen::IsClaimedByThisScreen(const MouseInputEvent& event) const {
    return (options_ & kClaimHitsInside) != 0 && event.hitDepth == GetClaimDepth();
}

void MessageScreen::OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) {
    TModalScreen::OnMouseUp(sender, event);
    // The base class handles the release first; a release at this screen's claimed depth then
    // counts as a click inside.
    if (IsClaimedByThisScreen(event.event)) {
        OnClickInside(event);
    }
}

void MessageScreen::OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) {
    TModalScreen::OnTouchEnd(sender, touches);
    for (const TouchInputEvent& touch : touches) {
        if (IsClaimedByThisScreen(touch)) {
            // Each claimed touch becomes a left-button click inside.
            OnClickInside({kMouseButtonLeft, touch});
        }
    }
}

void MessageScreen::Update() {
    TModalScreen::Update();
    if (!pendingSound_.empty()) {
        // exchange empties the field, so the sound plays once, on the first Update after
        // SetMessage.
        const std::string sound = std::exchange(pendingSound_, std::string());
        GetContext().GetSoundEngine().Play(sound);
    }
}

void MessageScreen::Render() {
    // The world projection stays in effect for the whole method. The frames draw before the
    // screen's content and the picture after it.
    const impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    for (TiledSprite* frame : {topImage_.Get(), bottomImage_.Get()}) {
        if (frame != nullptr) {
            frame->Draw();
        }
    }
    TModalScreen::Render();
    if (picture_) {
        picture_->Draw();
    }
}

void MessageScreen::Reload(ProgressInfo progress) {
    RefCounterPtr<MessageScreen> rebuilt;
    if (template_) {
        // The pattern reloads first, so Create builds from its fresh layout. The rebuilt screen
        // gets Create's options, not options_.
        template_->Reload(std::move(progress));
        rebuilt = template_->Create(message_);
    } else {
        // Without a pattern, the screen is rebuilt from its own description and keeps its message
        // and options.
        rebuilt = MakeRef<MessageScreen>(GetContextPtr(), nullptr, GetDescription(), ProgressInfo());
        rebuilt->SetMessage(message_, options_);
    }
    ReplaceWith(rebuilt);
}

void RegisterMessageScreen(StandardScreenRegistry& registry) {
    registry.SetMaker(StandardScreenKind::Message, &MakeStandardScreen<MessageScreen>);
}

}  // namespace kol
