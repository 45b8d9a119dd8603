/*
 * Builds a slider from an invisible track graphic and a themed thumb animation, composed into one
 * graphic. Update maps the value in 0..1 to the thumb's center along the track. Mouse and touch
 * handlers feed HandlePress, HandleMove and HandleRelease. A press on the thumb starts a drag that
 * changes the value by the pointer's travel over the track length the thumb leaves free. A release
 * on the track sets the value to the pointer's fraction of the track. A point counts as a hit only
 * for events claimed at the track's depth, which ClaimIfHit sets during hit testing. Value changes
 * and releases reach subscribers through events_.
 */
#include "engine/ui/TSlider.h"

#include "engine/graphics/PseudoCapableGraphic.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/ui/ControlHitDepth.h"
#include "engine/ui/PlacementSettings.h"

namespace kol {

TSlider::TSlider(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
    : TControl(screen, settings, parent), track_(MakeRef<impl::TSliderTrack>()) {
    const SettingsNode& node = *settings;
    float width = 0.0f;
    float height = 0.0f;
    GraphicImpl::LoadSize(node, width, height);
    track_->SetSize(width, height);
    ReadPlacementSettings(track_->GetPlacement(), node);
    ApplyChangeCenter(node, *track_);

    const RefCounterPtr<impl::TButtonTheme> theme =
        impl::TButtonTheme::ReadTheme(node, std::string(), screen);
    thumb_ = MakeRef<impl::TButtonAnimation>(theme, screen.GetContext().GetRenderer());
    // The mask takes the size of the normal texture's first frame, so the thumb-local coordinates
    // in HitTest line up with it.
    const IntSize size = impl::GetFirstFrameSize(theme->GetNormalTexture().Get());
    thumbMask_ = impl::ReadControlMask(node, std::string(), size.width, size.height, false);
    // The destructor clears both links while they still point at this slider.
    track_->GetPlacement().anchorProvider = this;
    thumb_->GetPlacement().anchorProvider = this;
    // With a centered anchor, positions[0] is the thumb's center, which Update sets directly.
    thumb_->GetPlacement().center = {0.5f, 0.5f};
    horizontal_ = node.GetString("Orientation", "horizontal") == "horizontal";
    composed_ = MakeRef<CapableGraphicComposition>(MakeRef<PseudoCapableGraphic>(track_),
                                                   RefCounterPtr<CapableGraphic>(thumb_));
}

TSlider::~TSlider() {
    // Only links that still name this slider are cleared, so a provider set elsewhere is left
    // alone.
    for (ObjectPlacement* placement : {&track_->GetPlacement(), &thumb_->GetPlacement()}) {
        if (placement->anchorProvider == this) {
            placement->anchorProvider = nullptr;
        }
    }
}

RefCounterPtr<TObject> TSlider::Clone() {
    return MakeRef<TSlider>(GetScreen(), GetSettings(), GetParentLink());
}

void TSlider::Update(float seconds) {
    const FloatRect track = track_->GetBounds(true);
    const IntSize thumb = thumb_->GetTheme()->GetSize();
    const auto thumbWidth = static_cast<float>(thumb.width);
    const auto thumbHeight = static_cast<float>(thumb.height);
    const float trackWidth = track.right - track.left;
    const float trackHeight = track.bottom - track.top;
    FloatPoint center;
    if (horizontal_) {
        // For a track 200 wide, a thumb 20 wide and value 0.5, the center is left + 180 * 0.5 + 10
        // = left + 100. Value 0 puts the thumb flush with the left end and value 1 flush with the
        // right.
        center = {track.left + (trackWidth - thumbWidth) * value_ + thumbWidth / 2,
                  track.top + trackHeight / 2};
    } else {
        center = {track.left + trackWidth / 2,
                  track.top + (trackHeight - thumbHeight) * value_ + thumbHeight / 2};
    }
    // The position is set before the thumb's own Update runs, so this frame uses it.
    thumb_->GetPlacement().positions[0] = center;
    thumb_->Update(seconds);
}

void TSlider::Draw() {
    thumb_->Draw();
    track_->StampDraw(*GetScreen().GetContext().GetRenderer());
}

EventSubscription TSlider::SubscribeControlEvents(TControlListEventSink& sink) {
    return EventSubscription(events_, static_cast<TSliderEventSink*>(&sink));
}

void TSlider::SetValue(float value) {
    // Values are clamped to 0..1. A NaN fails both comparisons and becomes 0.
    const float stored = value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
    // An unchanged value fires nothing, so dragging past an end after reaching it is silent.
    if (stored == value_) {
        return;
    }
    value_ = stored;
    // A listener may drop the last reference to this slider while the event fires. This keeps it
    // alive until the method returns.
    const RefCounterPtr<TSlider> keepAlive(this);
    events_.Fire(&TSliderEventSink::OnSliderValueChanged, *this);
}

FloatPoint TSlider::ToWorld(int x, int y) const {
    const Screen& screen = GetScreen();
    const WorldMapping mapping = screen.GetWorldProjection()->GetMapping(*screen.GetContext().GetWindow());
    return MapWindowToWorld({x, y}, mapping);
}

int TSlider::HitTest(int x, int y) const {
    const FloatPoint world = ToWorld(x, y);
    const FloatRect thumb = thumb_->GetBounds(true);
    // The thumb is tested first, so where the thumb lies over the track, the thumb wins.
    if (thumbMask_->HitTest(static_cast<int>(world.x - thumb.left), static_cast<int>(world.y - thumb.top))) {
        return kHitThumb;
    }
    return IsPointInRect(world, track_->GetBounds(true)) ? kHitTrack : kHitNothing;
}

int TSlider::GetEventHit(const MouseInputEvent& event) const {
    // Only events claimed at this slider's track depth count. A point claimed by a control at
    // another depth hits nothing here.
    if (event.hitDepth != ToControlHitDepth(track_->GetDepth())) {
        return kHitNothing;
    }
    return HitTest(event.x, event.y);
}

void TSlider::HandlePress(const MouseInputEvent& event) {
    // A press on the track does nothing here; it takes effect on release.
    if (IsGrayed() || GetEventHit(event) != kHitThumb) {
        return;
    }
    dragging_ = true;
    // The start value and point make the drag relative, so the thumb does not jump to the pointer.
    dragStartValue_ = value_;
    dragStart_ = ToWorld(event.x, event.y);
    thumb_->SetState(kButtonStatePressed);
}

void TSlider::HandleMove(const MouseInputEvent& event) {
    if (IsGrayed()) {
        return;
    }
    // While dragging, the pointer need not stay over the thumb.
    if (dragging_) {
        Drag(ToWorld(event.x, event.y));
        return;
    }
    thumb_->SetState(GetEventHit(event) == kHitThumb ? kButtonStateMouseOver : kButtonStateNormal);
}

void TSlider::Drag(const FloatPoint& world) {
    const FloatRect track = track_->GetBounds(true);
    const IntSize thumb = thumb_->GetTheme()->GetSize();
    // For a track 200 wide and a thumb 20 wide, the travel is 180, so moving 90 pixels right adds
    // 0.5 to the start value.
    const float travel = horizontal_ ? (track.right - track.left) - static_cast<float>(thumb.width)
                                     : (track.bottom - track.top) - static_cast<float>(thumb.height);
    // A track no longer than the thumb leaves the thumb nowhere to go.
    if (travel <= 0.0f) {
        return;
    }
    const float moved = horizontal_ ? world.x - dragStart_.x : world.y - dragStart_.y;
    // SetValue clamps the result, so dragging past either end pins the value there.
    SetValue(dragStartValue_ + moved / travel);
}

void TSlider::HandleRelease(const MouseInputEvent& event) {
    const int hit = GetEventHit(event);
    const RefCounterPtr<TSlider> keepAlive(this);
    // A drag always ends with a release event, wherever the pointer is.
    if (dragging_) {
        dragging_ = false;
        thumb_->SetState(hit == kHitThumb ? kButtonStateMouseOver : kButtonStateNormal);
        events_.Fire(&TSliderEventSink::OnSliderReleased, *this);
        return;
    }
    if (IsGrayed() || hit != kHitTrack) {
        return;
    }
    const FloatRect track = track_->GetBounds(true);
    const FloatPoint world = ToWorld(event.x, event.y);
    // This uses the full track length, not the thumb's travel: for a track from 100 to 300, a
    // click at 250 gives 0.75.
    SetValue(horizontal_ ? (world.x - track.left) / (track.right - track.left)
                         : (world.y - track.top) / (track.bottom - track.top));
    // The release event fires even when the value did not change.
    events_.Fire(&TSliderEventSink::OnSliderReleased, *this);
}

void TSlider::ClaimIfHit(MouseInputEvent& event) const {
    if (HitTest(event.x, event.y) != kHitNothing) {
        // The claim carries the track's depth, which GetEventHit later requires.
        event.ClaimHit(ToControlHitDepth(track_->GetDepth()), GetId(), "TSlider");
    }
}

void TSlider::OnMouseDown(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) {
    if (event.button == kMouseButtonLeft) {
        HandlePress(event.event);
    }
}

void TSlider::OnMouseUp(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) {
    if (event.button == kMouseButtonLeft) {
        HandleRelease(event.event);
    }
}

void TSlider::OnMouseMove(MouseInputEventSource* /*sender*/, const MouseInputEvent& event) {
    HandleMove(event);
}

void TSlider::OnMouseLeave(MouseInputEventSource* /*sender*/) {
    if (!IsGrayed()) {
        thumb_->SetState(kButtonStateNormal);
    }
}

void TSlider::OnMouseHitTest(MouseInputEventSource* /*sender*/, MouseInputEvent& event) {
    ClaimIfHit(event);
}

void TSlider::OnTouchBegin(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    if (!touches.empty()) {
        // Only the first touch presses or releases.
        HandlePress(touches.front());
    }
}

void TSlider::OnTouchEnd(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    if (!touches.empty()) {
        HandleRelease(touches.front());
    }
}

void TSlider::OnTouchMove(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    // Each touch is applied in turn, so with several touches the last one decides the drag
    // position.
    for (const TouchInputEvent& touch : touches) {
        HandleMove(touch);
    }
}

void TSlider::OnTouchCancel(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {
    // Cancelling touches resets the thumb's look like the pointer leaving, unless the thumb is
    // grayed.
    OnMouseLeave(nullptr);
}

void TSlider::OnTouchHitTest(TouchInputEventSource* /*sender*/, TouchInputEvent& touch) {
    ClaimIfHit(touch);
}

}  // namespace kol
