/*
 * Shows a tooltip panel read from settings: an optional header, a text, and four frame sprites
 * sized around the text. Show sets the texts and takes the shared sentry, so at most one tooltip
 * shows at a time; each screen update counts down the show delay, advances the fade, then lays the
 * panel out at the target, which is a set position or the mouse, kept on the screen unless
 * noClamp_ is set. Hide frees the sentry and disables the panel. A failed load leaves no panel,
 * and then every call does nothing.
 */
#include "engine/ui/Tooltip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/TextLayout.h"
#include "engine/screens/Screen.h"
#include "engine/ui/FloatPair.h"
#include "engine/ui/ImageSettings.h"

namespace kol {

namespace {

float ToWholePixels(float value) {
    // Rounds halves up: 2.5 gives 3 and -2.5 gives -2.
    return std::floor(value + 0.5f);
}

int ToPixelCount(float value) {
    return static_cast<int>(ToWholePixels(value));
}

template <typename T>
RefCounterPtr<T> FindRequired(const TObjectList& list, const std::string& name) {
    RefCounterPtr<T> found;
    if (!list.FindObject(name, found)) {
        // Throws when the panel lacks a required child; of the children it looks for, only the
        // header is optional.
        RaiseTObjectNotFound<T>(name);
    }
    return found;
}

// The laid-out size of a text in whole pixels.
FloatPoint GetTextSize(const TText& text) {
    const TextLayout& layout = text.GetTextGraphic().GetLayout();
    return {ToWholePixels(layout.GetWidth()), ToWholePixels(layout.GetHeight())};
}

FloatPoint GetTextOffset(const TText& text) {
    return SumPlacementOffsets(text.GetTextGraphic().GetPlacement().positions);
}

}  // namespace

Tooltip::Tooltip(Screen& screen, const std::string& settingsPath) : screen_(&screen) {
    try {
        LoadDescription(settingsPath);
    } catch (const Exception&) {
        // Logged when it was made; such a tooltip never shows.
        panel_.Reset();
    }
    // Runs after the load, so the panel starts disabled and the sentry is not held.
    Hide();
    screenSubscription_ = EventSubscription(screen.GetEventSource(), static_cast<ScreenEventSink*>(this));
}

Tooltip::~Tooltip() {
    Hide();
}

void Tooltip::LoadDescription(const std::string& settingsPath) {
    const RefCounterPtr<SettingsNode> node = GetSettings(settingsPath);
    // An empty path leaves panel_ null, so the tooltip does nothing, and no exception is raised.
    if (node->GetPath().empty()) {
        return;
    }
    ProgressInfo progress;
    panel_ = MakeRef<TPanel>(*screen_, node, nullptr, progress);
    ObjectPlacement& placement = panel_->GetPanelGraphic().GetPlacement();
    // With anchors off, LayOut places the panel through position slot 0.
    placement.horizontalAnchor = kAnchorNone;
    placement.verticalAnchor = kAnchorNone;
    const TObjectList& children = panel_->GetChildList();
    children.FindObject("Header", header_);
    text_ = FindRequired<TText>(children, "Text");
    body_ = FindRequired<TSpriteBase>(children, "Body");
    right_ = FindRequired<TSpriteBase>(children, "Right");
    bottom_ = FindRequired<TSpriteBase>(children, "Bottom");
    corner_ = FindRequired<TSpriteBase>(children, "Corner");
    bindingPos_ = ParseFloatPairOr(node->GetString("BindingPos"), 0.0f);
    showDelay_ = node->GetFloat("Properties/ShowDelay", 0.0f);
    fadeInTime_ = node->GetFloat("Properties/FadeInTime", 0.0f);
}

void Tooltip::Show(const std::string& text, const std::string& header) {
    // The same texts again do nothing, so repeated calls do not restart the delay.
    if (!panel_ || (text == currentText_ && header == currentHeader_)) {
        return;
    }
    TooltipSentry& sentry = *TooltipSentry::GetInstance();
    // Another tooltip holding the sentry blocks this one until that tooltip hides.
    if (sentry.GetCurrent() != nullptr && sentry.GetCurrent() != this) {
        return;
    }
    currentText_ = text;
    currentHeader_ = header;
    if (text.empty() && header.empty()) {
        Hide();
        return;
    }
    // Each new text restarts the delay, and the fade from alpha 0.
    delayLeft_ = showDelay_;
    panel_->GetPanelGraphic().SetAlpha(0.0f, 0);
    PlaceTexts(text, header);
    panel_->SetEnabled(true);
    sentry.SetCurrent(this);
}

void Tooltip::PlaceTexts(const std::string& text, const std::string& header) {
    // Without a header object the header string is dropped; with one but an empty header string,
    // the text goes into the header and the text object is emptied.
    if (!header_) {
        text_->ShowText(text);
    } else if (header.empty()) {
        header_->ShowText(text);
        text_->ShowText(std::string());
    } else {
        header_->ShowText(header);
        text_->ShowText(text);
    }
}

void Tooltip::Hide() {
    currentText_.clear();
    currentHeader_.clear();
    // A tooltip that never showed has no sentry to leave.
    TooltipSentry* sentry = FindFrameworkSingleton<TooltipSentry>();
    // Only the tooltip holding the sentry frees it.
    if (sentry != nullptr && sentry->GetCurrent() == this) {
        sentry->SetCurrent(nullptr);
    }
    if (!panel_) {
        return;
    }
    text_->ShowText(std::string());
    if (header_) {
        header_->ShowText(std::string());
    }
    panel_->SetEnabled(false);
}

void Tooltip::SetBindingPos(const FloatPoint& point) {
    // Moving the binding point restarts the delay and the fade; the same point keeps them running.
    if (panel_ && point != bindingPos_) {
        delayLeft_ = showDelay_;
        panel_->GetPanelGraphic().SetAlpha(0.0f, 0);
    }
    bindingPos_ = point;
}

void Tooltip::Draw() {
    // Nothing draws during the delay; the panel is drawn under the screen's world projection, and
    // then the renderer's previous projection is put back.
    if (!panel_ || !panel_->IsEnabled() || delayLeft_ > 0.0f) {
        return;
    }
    Renderer& renderer = *screen_->GetContext().GetRenderer();
    const RefCounterPtr<WorldProjection> previous =
        renderer.SetWorldProjection(screen_->GetWorldProjection());
    panel_->Draw();
    renderer.SetWorldProjection(previous);
}

void Tooltip::OnScreenDeactivated(Screen* /*screen*/) {
    Hide();
}

void Tooltip::OnScreenUpdate(Screen* /*screen*/, float seconds) {
    if (!panel_) {
        return;
    }
    AdvanceDelayAndFade(seconds);
    panel_->Update(seconds);
    // The panel is updated even with empty texts, and is then disabled rather than laid out.
    if (!HasText()) {
        panel_->SetEnabled(false);
        return;
    }
    LayOut();
}

void Tooltip::AdvanceDelayAndFade(float seconds) {
    // The step that ends the delay also fades by the whole step: with a fade time of 0.5, a step
    // of 0.1 adds 0.2 to alpha; with no fade time, alpha becomes 1 at once.
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= seconds;
    }
    if (delayLeft_ > 0.0f) {
        return;
    }
    CapableGraphic& graphic = panel_->GetPanelGraphic();
    graphic.SetAlpha(fadeInTime_ > 0.0f ? graphic.GetAlpha(kCombinedComponent) + seconds / fadeInTime_ : 1.0f,
                     0);
}

// Sized to the texts, bound to the target and kept on the screen.
void Tooltip::LayOut() {
    const FloatPoint area = MeasureTextArea();
    // The outer size is the text area plus the right strip's width and the bottom strip's height.
    const FloatPoint outer{area.x + static_cast<float>(right_->GetSprite()->GetWidth()),
                           area.y + static_cast<float>(bottom_->GetSprite()->GetHeight())};
    const FloatPoint target = GetTarget();
    // The binding position is a fraction of the outer size: (0.5, 1) with an outer size of 200×80
    // and a target at (400, 300) puts the top left at (300, 220).
    const FloatPoint topLeft{target.x - outer.x * bindingPos_.x, target.y - outer.y * bindingPos_.y};
    FloatRect rect{topLeft.x, topLeft.y, topLeft.x + outer.x, topLeft.y + outer.y};
    if (!noClamp_) {
        rect = ClampToScreen(rect);
    }
    FitParts(area.x, area.y);
    panel_->GetPanelGraphic().GetPlacement().positions[0] = {rect.left, rect.top};
}

bool Tooltip::HasText() const {
    return !text_->GetTextGraphic().GetText().empty() ||
           (header_ && !header_->GetTextGraphic().GetText().empty());
}

FloatPoint Tooltip::MeasureTextArea() const {
    const FloatPoint textSize = GetTextSize(*text_);
    const FloatPoint textOffset = GetTextOffset(*text_);
    // The width counts the text offset on both sides and the height counts it once: a text of
    // 120×30 at offset (8, 6) gives 136×36.
    FloatPoint area{std::floor(textSize.x + 2.0f * textOffset.x + 0.5f),
                    std::floor(textSize.y + textOffset.y + 0.5f)};
    if (header_) {
        const FloatPoint headerSize = GetTextSize(*header_);
        const FloatPoint headerOffset = GetTextOffset(*header_);
        // The header widens the area to its own width and offset plus the text's horizontal
        // offset.
        area.x = std::max(area.x, headerSize.x + headerOffset.x + textOffset.x);
        area.y = std::max(area.y, headerSize.y + headerOffset.y);
    }
    return area;
}

FloatPoint Tooltip::GetTarget() const {
    // A target position of zero falls back to the mouse position, mapped into the world.
    if (targetPosition_ != FloatPoint{}) {
        return targetPosition_;
    }
    Window& window = *screen_->GetContext().GetWindow();
    const MouseInputEventSource::Point mouse = window.GetInput().GetMouse().GetPosition();
    return MapWindowToWorld({mouse.x, mouse.y}, screen_->GetWorldProjection()->GetMapping(window));
}

// Left edge first, then right, top, bottom: a tooltip larger than the screen
// ends on the screen's right and bottom edges.
FloatRect Tooltip::ClampToScreen(FloatRect rect) const {
    const FloatRect screen = screen_->GetBounds();
    const auto move = [&rect](float x, float y) {
        rect = {rect.left + x, rect.top + y, rect.right + x, rect.bottom + y};
    };
    // A screen spanning 0 to 800 moves a rect spanning 750 to 900 left by 100, to 650 to 800.
    if (rect.left < screen.left) {
        move(screen.left - rect.left, 0.0f);
    }
    if (rect.right > screen.right) {
        move(screen.right - rect.right, 0.0f);
    }
    if (rect.top < screen.top) {
        move(0.0f, screen.top - rect.top);
    }
    if (rect.bottom > screen.bottom) {
        move(0.0f, screen.bottom - rect.bottom);
    }
    return rect;
}

// The body covers the text area; the right strip, the bottom strip and the
// corner are moved to its right and bottom edges.
void Tooltip::FitParts(float width, float height) {
    SpriteBase& body = *body_->GetSprite();
    // The body's source rect is cut to the text area in whole pixels.
    body.SetSourceRect({0, 0, ToPixelCount(width), ToPixelCount(height)});
    SpriteBase& right = *right_->GetSprite();
    // The right strip keeps its width, takes the body's height, and is moved to the area's right
    // edge.
    right.SetSourceRect({0, 0, right.GetWidth(), ToPixelCount(height)});
    right.GetPlacement().translations[0].x = width - right.GetBounds(false).left;
    SpriteBase& bottom = *bottom_->GetSprite();
    // The bottom strip spans the body's rounded width and is moved to the area's bottom edge.
    bottom.SetSourceRect({0, 0, body.GetSourceRect().right, bottom.GetHeight()});
    bottom.GetPlacement().translations[0].y = height - bottom.GetBounds(false).top;
    SpriteBase& corner = *corner_->GetSprite();
    const FloatRect cornerBounds = corner.GetBounds(false);
    // The corner is moved both ways, to the area's bottom-right.
    corner.GetPlacement().translations[0] = {width - cornerBounds.left, height - cornerBounds.top};
}

}  // namespace kol
