/*
 * Test input types that the tests drive by hand. TestControl records each input callback it gets
 * into its journal as "<event>:<id>", and on a mouse-up it also fires OnButtonClick to whoever
 * subscribed through SubscribeControlEvents. TestContainer loads a child list from its own element
 * with itself as the parent link and anchor provider. It passes update and draw on to that list,
 * and its children's control events go through a relay to the container's own subscribers.
 */
#include "engine/ui/testing/TestControl.h"

#include "engine/ui/PlacementSettings.h"
#include "engine/ui/TControlList.h"

namespace kol::testing {

TestControl::TestControl(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                         TParentObjectLink* parent, TObjectJournal* journal)
    : TControl(screen, settings, parent), journal_(journal) {}

// Builds a new control from the same settings, parent and journal rather than copying this one's
// state.
RefCounterPtr<TObject> TestControl::Clone() {
    return MakeRef<TestControl>(GetScreen(), GetSettings(), GetParentLink(), journal_);
}

void TestControl::Record(const char* what) {
    // With no journal, as the fuzzer registers it, the events are not recorded at all.
    if (journal_ != nullptr) {
        journal_->Record(std::string(what) + ":" + GetId());
    }
}

void TestControl::Update(float /*seconds*/) {
    Record("Update");
}

void TestControl::Draw() {
    Record("Draw");
}

EventSubscription TestControl::SubscribeControlEvents(TControlListEventSink& sink) {
    return EventSubscription(buttonEvents_, &sink);
}

void TestControl::OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode /*key*/) {
    Record("KeyDown");
}

void TestControl::OnMouseDown(MouseInputEventSource* /*sender*/, const MouseButtonEvent& /*event*/) {
    Record("MouseDown");
}

void TestControl::OnMouseUp(MouseInputEventSource* /*sender*/, const MouseButtonEvent& /*event*/) {
    Record("MouseUp");
    // Fires after the journal entry, so a click handler's own entries come after "MouseUp:<id>".
    buttonEvents_.Fire(&TButtonEventSink::OnButtonClick, static_cast<TControl&>(*this));
}

void TestControl::OnMouseMove(MouseInputEventSource* /*sender*/, const MouseInputEvent& /*event*/) {
    Record("MouseMove");
}

void TestControl::OnMouseEnter(MouseInputEventSource* /*sender*/, const MouseInputEvent& /*event*/) {
    Record("MouseEnter");
}

void TestControl::OnMouseLeave(MouseInputEventSource* /*sender*/) {
    Record("MouseLeave");
}

void TestControl::OnMouseHitTest(MouseInputEventSource* /*sender*/, MouseInputEvent& /*event*/) {
    Record("HitTest");
}

void TestControl::OnTouchBegin(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {
    Record("TouchBegin");
}

TestContainer::TestContainer(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                             TParentObjectLink* parent, ProgressInfo& progress)
    : TControl(screen, settings, parent),
      width_(settings->GetFloat("Width", 0.0f)),
      height_(settings->GetFloat("Height", 0.0f)) {
    // The anchor provider is set after the placement is read, so that anchors resolve against this
    // container.
    ReadPlacementSettings(placement_, *settings);
    placement_.anchorProvider = this;
    // relay_ is declared before children_ and the subscription after it, so the relay exists when
    // the subscription is made, and the subscription is destroyed before the list it listens to.
    children_ = TObjectList::CreateFromNode(screen, settings, this, progress);
    childEventsSubscription_ = EventSubscription(children_->GetControlList().GetControlEvents(),
                                                 static_cast<TControlListEventSink*>(&relay_));
}

RefCounterPtr<TObject> TestContainer::Clone() {
    // A fresh progress is used, so the reload of the clone's children is reported to no caller.
    ProgressInfo progress;
    return MakeRef<TestContainer>(GetScreen(), GetSettings(), GetParentLink(), progress);
}

void TestContainer::Update(float seconds) {
    children_->Update(seconds);
}

void TestContainer::Draw() {
    children_->Draw();
}

FloatRect TestContainer::GetBounds() const {
    const FloatPoint topLeft = placement_.GetTopLeft(width_, height_, true);
    // The far edges are the top-left plus the size; a top-left of (10, 20) with size 100 x 50
    // gives {10, 20, 110, 70}.
    return {topLeft.x, topLeft.y, topLeft.x + width_, topLeft.y + height_};
}

EventSubscription TestContainer::SubscribeControlEvents(TControlListEventSink& sink) {
    return EventSubscription(relay_.GetControlEvents(), &sink);
}

}  // namespace kol::testing
