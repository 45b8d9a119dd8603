/*
 * Builds a screen from its layout node, then updates and draws it each frame. The constructor
 * reads the projection, background colour, transparency, placement, size, T-objects, styler and
 * transitions in that order, then subscribes the screen to its objects' control events. Update
 * advances the objects by the clock's delta, and Render draws the background and the objects under
 * the screen's projection. The placement is anchored through a ScreenPositionCensor, which offsets
 * positions by the window's edges, and GetBounds puts the size, where negative means the window's,
 * at that anchored place.
 */
#include "engine/stdscreens/TScreen.h"

#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/screens/ScreenTransitionDescription.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/ui/PlacementSettings.h"
#include "engine/ui/TControlList.h"

namespace kol {
namespace impl {

// Each axis adds the window edge that its anchor code selects through GetRectEdge; the early
// return skips asking the screen for its window bounds when neither axis is anchored.
void ScreenPositionCensor::Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const {
    if (horizontalAnchor == kAnchorNone && verticalAnchor == kAnchorNone) {
        return;
    }
    const FloatRect window = screen_.GetWindowBounds();
    offset.x += GetRectEdge(window, horizontalAnchor);
    offset.y += GetRectEdge(window, verticalAnchor);
}

}  // namespace impl

namespace {

// Only this colour means "no background"; opaque black, with alpha 255, still gets a fill.
bool IsAllZero(const Color& color) {
    return color.red == 0 && color.green == 0 && color.blue == 0 && color.alpha == 0;
}

}  // namespace

TScreen::TScreen(const RefCounterPtr<GameContext>& context, const ScreenDescription& description,
                 ProgressInfo progress)
    : Screen(context), description_(description) {
    SettingsNode& node = *description_.node;
    GetDebugLog(LogSeverityInfo) << "TScreen creating. Id: " << description_.GetPath();
    RefCounterPtr<SettingsNode> projectionNode;
    if (node.GetChild("WorldProjection{ff}", true, projectionNode)) {
        projection_ = MakeRef<WorldProjection>(*projectionNode);
    }
    ReadBackgroundColor();
    transparent_ = node.GetBool("Transparent", true);
    // Set before the placement keys are read; GetBounds takes its one-lookup shortcut only while
    // the provider is still this censor.
    placement_.anchorProvider = &censor_;
    ReadPlacementSettings(placement_, node);
    // The default of -1 keeps the window's size, which GetBounds resolves each time it is called.
    width_ = ReadSettingFloatScaled(node, "Width{ff}", -1.0f);
    height_ = ReadSettingFloatScaled(node, "Height{ff}", -1.0f);
    // The objects get the whole progress range; progress is marked complete only after the styler
    // and transitions are set.
    ProgressInfo objectsProgress = progress.CreateSubProgress(std::string(), 0.0f, 1.0f);
    objects_ = TObjectList::CreateFromNode(*this, description_.node, nullptr, objectsProgress);
    CreateStyler();
    // Each transition starts from the screen's current description, and the layout's settings then
    // amend it.
    for (size_t index : {kOpenTransition, kCloseTransition}) {
        ScreenTransitionDescription transition = GetTransitionDescription(index);
        ReadScreenTransitionSettings(node, index, transition);
        SetTransitionDescription(index, transition);
    }
    progress.SetProgress(1.0f);
    // Subscribed last, once objects_ exists and every other member is ready to take control
    // events.
    controlSubscription_ = EventSubscription(objects_->GetControlList().GetControlEvents(), this);
}

TScreen::~TScreen() {
    // Reset first, so no control event reaches this sink while the screen's members are being torn
    // down.
    controlSubscription_.Reset();
    GetDebugLog(LogSeverityInfo) << "TScreen destroyed. Id: " << description_.GetPath();
}

// A colour that is given but is none is a fault of the layout, not a colour.
void TScreen::ReadBackgroundColor() {
    const SettingsNode& node = *description_.node;
    bool missing = false;
    // The missing flag tells an absent key, which keeps no background, from a given one; an empty
    // given string fails StringToColor and throws.
    const std::string text = node.GetString("BackgroundColor", std::string(), &missing);
    if (missing) {
        return;
    }
    Color color;
    if (!StringToColor(text, color)) {
        ThrowException("Screen background colour is not six or eight hexadecimal digits: \"" + text + "\" (" +
                       description_.GetPath() + ").");
    }
    SetBackgroundColor(color);
}

void TScreen::CreateStyler() {
    const std::string name = description_.node->GetString("Styler");
    if (name.empty()) {
        return;
    }
    const RefCounterPtr<ScreenStylerFactory> factory = ScreenStylerRegistry::GetInstance()->Find(name);
    if (factory) {
        factory->CreateStyler(*this, styler_);
    }
}

bool TScreen::HasOpaqueFullWindowBackground() const {
    // Opaque means alpha 255, and both sizes must be the window's; a screen with its own size
    // never clears the whole target.
    return background_ && backgroundColor_.alpha == 255 && width_ < 0.0f && height_ < 0.0f;
}

bool TScreen::IsTransparent() const {
    return HasOpaqueFullWindowBackground() ? false : transparent_;
}

const RefCounterPtr<WorldProjection>& TScreen::GetWorldProjection() const {
    // projection_ is set only when the layout has a "WorldProjection{ff}" child.
    return projection_ ? projection_ : Screen::GetWorldProjection();
}

void TScreen::Reload(ProgressInfo progress) {
    ReplaceWith(MakeRef<TScreen>(GetContextPtr(), description_, std::move(progress)));
}

void TScreen::Update() {
    Screen::Update();
    // The base update runs first, then the objects advance by this frame's delta.
    objects_->Update(GetClock().delta);
}

void TScreen::Render() {
    Screen::Render();
    RenderContent();
}

void TScreen::RenderContent() {
    // The scope lasts through the whole method, so the background and the objects are both drawn
    // under the screen's projection.
    const impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    DrawBackground();
    objects_->Draw();
}

void TScreen::DrawBackground() {
    if (!background_) {
        return;
    }
    if (HasOpaqueFullWindowBackground()) {
        GetContext().GetRenderer()->Clear(backgroundColor_);
        return;
    }
    const FloatRect bounds = GetBounds();
    // The fill is made with zero size and is sized here on every draw, so it follows bounds that
    // change with the window.
    background_->SetSize(bounds.right - bounds.left, bounds.bottom - bounds.top);
    background_->GetPlacement().positions[0] = {bounds.left, bounds.top};
    background_->Draw();
}

FloatRect TScreen::GetBounds() const {
    const FloatRect window = GetWindowBounds();
    // Example: width_ -1 in a window spanning 0 to 800 gives a width of 800.
    const float width = width_ < 0.0f ? window.right - window.left : width_;
    const float height = height_ < 0.0f ? window.bottom - window.top : height_;
    // While the window is the placement's anchor parent, one look at it serves both.
    const FloatPoint topLeft =
        placement_.anchorProvider == &censor_
            ? placement_.GetTopLeftAt(placement_.GetPositionAnchoredTo(window), width, height)
            : placement_.GetTopLeft(width, height, true);
    // Example: top-left (100, 50), width 200 and height 100 give {100, 50, 300, 150}.
    return {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
}

RefCounterPtr<SettingsNode> TScreen::GetPropertiesNode() const {
    RefCounterPtr<SettingsNode> properties;
    if (!description_.node->GetChild("Properties", true, properties)) {
        // A fresh empty node, so callers always get a node to read defaults from.
        properties = MakeRef<SettingsNode>();
    }
    return properties;
}

void TScreen::SetBackgroundColor(const Color& color) {
    backgroundColor_ = color;
    if (IsAllZero(color)) {
        background_.Reset();
        return;
    }
    // Created at zero size; DrawBackground sizes and places it for each draw.
    background_ = MakeRef<FillRect>(GetContext().GetRenderer(), 0.0f, 0.0f, color);
}

void TScreen::SetSize(float width, float height) {
    width_ = width;
    height_ = height;
}

void TScreen::OnShown() {
    GetDebugLog(LogSeverityInfo) << "TScreen show. Id: " << description_.GetPath();
}

void TScreen::OnActivated() {
    GetDebugLog(LogSeverityInfo) << "TScreen activate. Id: " << description_.GetPath();
}

}  // namespace kol
