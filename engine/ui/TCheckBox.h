#pragma once

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/TButtonCore.h"
#include "engine/ui/TControl.h"
#include "engine/ui/TControlEventPublisher.h"

namespace kol {

// A two-state button: the theme keys read with the suffix "_true" give the
// checked look, with "_false" the unchecked one. A left click toggles it
// unless a listener vetoes the change. It starts unchecked.
class TCheckBox : public TControl, public TControlEventPublisher, public impl::TButtonCoreEventSink {
public:
    TCheckBox(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    ~TCheckBox() override;

    void Reload() override;
    RefCounterPtr<TObject> Clone() override;
    void Update(float seconds) override { core_->Update(seconds); }
    void Draw() override { core_->GetAnimation().Draw(); }
    Graphic* GetGraphic() override { return &core_->GetAnimation(); }

    EventSubscription SubscribeControlEvents(TControlListEventSink& sink) override;

    // Nothing when the value is the current one; otherwise the look switches
    // at once (same state and frame) and the listeners hear of the change.
    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }
    impl::TButtonCore& GetCore() const { return *core_; }

    void OnCoreClick(impl::TButtonCore& core, const MouseButtonEvent& event) override;

private:
    void ReadThemes();
    void ShowTheme();

    EventSourceT<TCheckBoxEventSink> events_;
    bool checked_ = false;
    RefCounterPtr<impl::TButtonTheme> checkedTheme_;
    RefCounterPtr<impl::TButtonTheme> uncheckedTheme_;
    RefCounterPtr<impl::TControlMask> mask_;
    RefCounterPtr<impl::TButtonCore> core_;
    EventSubscription coreSubscription_;
};

}  // namespace kol
