#pragma once

#include <array>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/CapableGraphicComposition.h"
#include "engine/graphics/FillRect.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/ui/TButtonCore.h"
#include "engine/ui/TControl.h"
#include "engine/ui/TControlEventPublisher.h"
#include "engine/ui/TParentObjectLink.h"
#include "engine/ui/TText.h"

namespace kol {

// The push button of the screens: a look of the theme keys (TButtonTheme)
// with its input core, and perhaps a "Caption" text whose font and position
// follow the state ("MouseOverPosition{ff}", "PressedPosition{ff}",
// "GrayedPosition{ff}", "MouseOverFont{ff}", "PressedFont{ff}",
// "GrayedFont{ff}"), underlined with "HyperlinkStyle". Further keys: "Alpha"
// (1), "Grayed" and "Depressed" (false). A click is written to the engine's
// log and reported to the button's listeners.
class TButton : public TControl,
                public TControlEventPublisher,
                public TParentObjectLink,
                public impl::TButtonCoreEventSink {
public:
    TButton(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    ~TButton() override;

    void Reload() override;
    RefCounterPtr<TObject> Clone() override;
    void Update(float seconds) override;
    void Draw() override;
    Graphic* GetGraphic() override;

    EventSubscription SubscribeControlEvents(TControlListEventSink& sink) override;

    bool IsEnabled() const override { return TObject::IsEnabled(); }
    bool IsInputEnabled() const override { return TControl::IsInputEnabled(); }
    FloatRect GetBounds() const override { return core_->GetAnimation().GetBounds(true); }

    // Gray or depress the button through its core, then UpdateStateAtCursor.
    impl::TButtonCore& GetCore() const { return *core_; }
    // Null without a caption.
    TText* GetCaption() const { return caption_.Get(); }
    // Null without "HyperlinkStyle".
    FillRect* GetUnderline() const { return underline_.Get(); }

    void OnCoreStateChanged(impl::TButtonCore& core, int state) override;
    void OnCoreClick(impl::TButtonCore& core, const MouseButtonEvent& event) override;
    void OnCoreLongPress(impl::TButtonCore& core) override;

private:
    // Normal, mouse over, pressed, grayed.
    static constexpr int kCaptionLookCount = 4;

    void ReadLook();
    void ReadCaption(const RefCounterPtr<SettingsNode>& captionSettings);
    void ReadCaptionFonts(const SettingsNode& captionSettings);
    void ApplyCaptionLook(bool fade);
    void UpdateCaptionAlpha();
    void UpdateUnderline();

    EventSourceT<TButtonEventSink> events_;
    RefCounterPtr<impl::TButtonCore> core_;
    RefCounterPtr<TText> caption_;
    RefCounterPtr<TText> oldCaption_;
    std::array<ObjectPlacement, kCaptionLookCount> captionPlacements_;
    std::array<RefCounterPtr<BitmapFont>, kCaptionLookCount> captionFonts_;
    RefCounterPtr<FillRect> underline_;
    RefCounterPtr<CapableGraphicComposition> composed_;
    EventSubscription coreSubscription_;
};

}  // namespace kol
