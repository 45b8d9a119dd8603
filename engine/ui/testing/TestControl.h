#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSource.h"
#include "engine/ui/TControl.h"
#include "engine/ui/TControlEventPublisher.h"
#include "engine/ui/TControlListEventRelay.h"
#include "engine/ui/TObjectContainer.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/testing/TestTObject.h"

namespace kol::testing {

// A control of no particular kind, with a button's events: it writes every
// input event it receives into the journal ("MouseDown:<id>", "HitTest:<id>",
// "KeyDown:<id>", ...) and fires OnButtonClick when a mouse button goes up
// over it.
class TestControl : public TControl, public TControlEventPublisher {
public:
    TestControl(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
                TObjectJournal* journal);

    void Reload() override {}
    RefCounterPtr<TObject> Clone() override;
    void Update(float seconds) override;
    void Draw() override;
    Graphic* GetGraphic() override { return nullptr; }

    EventSubscription SubscribeControlEvents(TControlListEventSink& sink) override;
    // Clears the input flag, as a control that refuses input does.
    void RefuseInput() { SetInputFlag(false); }

    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    void OnMouseDown(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnMouseMove(MouseInputEventSource* sender, const MouseInputEvent& event) override;
    void OnMouseEnter(MouseInputEventSource* sender, const MouseInputEvent& event) override;
    void OnMouseLeave(MouseInputEventSource* sender) override;
    void OnMouseHitTest(MouseInputEventSource* sender, MouseInputEvent& event) override;
    void OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) override;

private:
    void Record(const char* what);

    TObjectJournal* journal_;
    EventSourceT<TButtonEventSink> buttonEvents_;
};

// A container of T-objects in the manner of a panel: it loads a list of its
// own from its element, with itself as the children's parent link; its
// bounds are its placement's rectangle of "Width" by "Height"; its children
// are updated and drawn with it and their control events leave through it.
class TestContainer : public TControl,
                      public TParentObjectLink,
                      public TObjectContainer,
                      public TControlEventPublisher {
public:
    TestContainer(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
                  ProgressInfo& progress);

    bool IsPanel() const override { return true; }
    void Reload() override {}
    RefCounterPtr<TObject> Clone() override;
    void Update(float seconds) override;
    void Draw() override;
    Graphic* GetGraphic() override { return nullptr; }

    bool IsEnabled() const override { return TObject::IsEnabled(); }
    bool IsInputEnabled() const override { return TControl::IsInputEnabled(); }
    FloatRect GetBounds() const override;

    TObjectList& GetChildList() const override { return *children_; }
    EventSubscription SubscribeControlEvents(TControlListEventSink& sink) override;
    void RefuseInput() { SetInputFlag(false); }

private:
    ObjectPlacement placement_;
    float width_;
    float height_;
    TControlListEventRelay relay_;
    RefCounterPtr<TObjectList> children_;
    EventSubscription childEventsSubscription_;
};

// The element names of the test control types.
inline constexpr const char* kTestControlType = "TTestControl";
inline constexpr const char* kTestContainerType = "TTestContainer";

}  // namespace kol::testing
