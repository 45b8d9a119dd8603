/*
 * Builds a check box on a shared button core. The core handles input, state and animation,
 * starting with the unchecked theme, and the check box swaps the animation's theme between its two
 * looks whenever the value changes. Left clicks come back from the core through the core event
 * sink and first pass the changing veto. SetChecked then redraws the box and fires the changed
 * event to its subscribers, such as a control list.
 */
#include "engine/ui/TCheckBox.h"

#include "engine/ui/ImageSettings.h"
#include "engine/ui/PlacementSettings.h"

namespace kol {

TCheckBox::TCheckBox(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
    : TControl(screen, settings, parent) {
    // The themes and the mask must be read before the core is made, because the core takes the
    // unchecked theme and the mask as its defaults.
    ReadThemes();
    core_ = MakeRef<impl::TButtonCore>(GetId(), "TCheckBox", screen, *this, GetMouseRelay(), GetTouchRelay(),
                                       uncheckedTheme_, mask_);
    impl::TButtonAnimation& animation = core_->GetAnimation();
    ReadPlacementSettings(animation.GetPlacement(), *settings);
    ApplyChangeCenter(*settings, animation);
    // Anchored positions are asked of the check box itself, and the destructor clears this pointer
    // only while it still refers here.
    animation.GetPlacement().anchorProvider = this;
    animation.Rebuild(false);
    core_->SetSounds(impl::ReadButtonSounds(settings, screen));
    coreSubscription_ = EventSubscription(*core_, static_cast<impl::TButtonCoreEventSink*>(this));
}

TCheckBox::~TCheckBox() {
    ObjectPlacement& placement = core_->GetAnimation().GetPlacement();
    if (placement.anchorProvider == this) {
        placement.anchorProvider = nullptr;
    }
}

void TCheckBox::ReadThemes() {
    const SettingsNode& node = *GetSettings();
    checkedTheme_ = impl::TButtonTheme::ReadTheme(node, "_true", GetScreen());
    uncheckedTheme_ = impl::TButtonTheme::ReadTheme(node, "_false", GetScreen());
    // One mask serves both looks and is sized from the checked theme's largest first frame. It is
    // not optional, so without a mask image it becomes a rectangle of that size.
    const IntSize size = checkedTheme_->GetSize();
    mask_ = impl::ReadControlMask(node, std::string(), size.width, size.height, false);
}

void TCheckBox::ShowTheme() {
    impl::TButtonAnimation& animation = core_->GetAnimation();
    animation.SetTheme(checked_ ? checkedTheme_ : uncheckedTheme_);
    animation.Rebuild(false);
}

void TCheckBox::Reload() {
    // Only a language-dependent source is reread, and the check reads the plain "Source{ff}" key,
    // not the suffixed ones.
    if (!IsLanguageDependentSource(GetSettings()->GetString("Source{ff}"))) {
        return;
    }
    ReadThemes();
    core_->SetDefaultMask(mask_);
    ShowTheme();
}

RefCounterPtr<TObject> TCheckBox::Clone() {
    return MakeRef<TCheckBox>(GetScreen(), GetSettings(), GetParentLink());
}

EventSubscription TCheckBox::SubscribeControlEvents(TControlListEventSink& sink) {
    return EventSubscription(events_, static_cast<TCheckBoxEventSink*>(&sink));
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) {
        return;
    }
    checked_ = checked;
    ShowTheme();
    // The box is held here so that a listener dropping the last reference cannot destroy it while
    // the event is firing.
    const RefCounterPtr<TCheckBox> keepAlive(this);
    events_.Fire(&TCheckBoxEventSink::OnCheckBoxChanged, *this);
}

void TCheckBox::OnCoreClick(impl::TButtonCore& core, const MouseButtonEvent& event) {
    if (!IsEnabled() || core.IsGrayed() || event.button != kMouseButtonLeft) {
        return;
    }
    // allow starts true and any listener may clear it; the box toggles only when no listener did.
    bool allow = true;
    const RefCounterPtr<TCheckBox> keepAlive(this);
    events_.Fire(&TCheckBoxEventSink::OnCheckBoxChanging, *this, allow);
    if (allow) {
        SetChecked(!checked_);
    }
}

}  // namespace kol
