#pragma once

#include "engine/core/base/EventSource.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/CapableGraphicComposition.h"
#include "engine/graphics/GraphicImpl.h"
#include "engine/ui/TButtonAnimation.h"
#include "engine/ui/TControl.h"
#include "engine/ui/TControlEventPublisher.h"

namespace kol {

namespace impl {

// The slider's track: an invisible rectangle that takes a draw stamp where
// the slider draws, so that hits compare against it.
class TSliderTrack : public GraphicImpl {
public:
    void StampDraw(Renderer& renderer) { RecordDraw(renderer); }
};

}  // namespace impl

// A value from 0 to 1 along a track ("Width{ff}" by "Height{ff}", placed by
// the placement keys), shown by a thumb of the theme keys. "Orientation"
// "horizontal" (the default) runs from left to right, any other text from top
// to bottom. The thumb is dragged, or the track clicked, with the left
// button; a grayed thumb (state 5, set by screens) takes no input.
class TSlider : public TControl, public TControlEventPublisher {
public:
    // What a point hits.
    static constexpr int kHitNothing = 0;
    static constexpr int kHitTrack = 1;
    static constexpr int kHitThumb = 2;

    TSlider(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    ~TSlider() override;

    void Reload() override {}
    RefCounterPtr<TObject> Clone() override;
    // Places the thumb for the value, then advances its look.
    void Update(float seconds) override;
    void Draw() override;
    Graphic* GetGraphic() override { return composed_.Get(); }

    EventSubscription SubscribeControlEvents(TControlListEventSink& sink) override;

    // Clamped to 0..1; the listeners hear of a change of the stored value.
    void SetValue(float value);
    float GetValue() const { return value_; }
    // While the player drags the thumb.
    bool IsDragging() const { return dragging_; }
    bool IsHorizontal() const { return horizontal_; }
    int HitTest(int x, int y) const;
    impl::TButtonAnimation& GetThumb() const { return *thumb_; }
    impl::TSliderTrack& GetTrack() const { return *track_; }

    void OnMouseDown(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnMouseMove(MouseInputEventSource* sender, const MouseInputEvent& event) override;
    void OnMouseLeave(MouseInputEventSource* sender) override;
    void OnMouseHitTest(MouseInputEventSource* sender, MouseInputEvent& event) override;
    // The first touch stands for the left button.
    void OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchMove(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchCancel(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchHitTest(TouchInputEventSource* sender, TouchInputEvent& touch) override;

private:
    bool IsGrayed() const { return thumb_->GetState() == kButtonStateGrayed; }
    FloatPoint ToWorld(int x, int y) const;
    // What the event's point hits, when the event was claimed by this slider.
    int GetEventHit(const MouseInputEvent& event) const;
    void HandlePress(const MouseInputEvent& event);
    void HandleMove(const MouseInputEvent& event);
    void HandleRelease(const MouseInputEvent& event);
    void Drag(const FloatPoint& world);
    void ClaimIfHit(MouseInputEvent& event) const;

    EventSourceT<TSliderEventSink> events_;
    RefCounterPtr<impl::TSliderTrack> track_;
    float value_ = 0.0f;
    bool horizontal_ = true;
    RefCounterPtr<impl::TButtonAnimation> thumb_;
    RefCounterPtr<impl::TControlMask> thumbMask_;
    RefCounterPtr<CapableGraphicComposition> composed_;
    bool dragging_ = false;
    float dragStartValue_ = 0.0f;
    FloatPoint dragStart_;
};

}  // namespace kol
