#pragma once

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Color.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/FillRect.h"
#include "engine/platform/WorldProjection.h"
#include "engine/ui/PanelGraphic.h"
#include "engine/ui/TControl.h"
#include "engine/ui/TControlEventPublisher.h"
#include "engine/ui/TControlListEventRelay.h"
#include "engine/ui/TObjectContainer.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TObjectListEventSink.h"
#include "engine/ui/TParentObjectLink.h"

namespace kol {

// A copy of the projection that shows exactly the world rectangle in the
// rectangle of the window where the projection shows it, and nothing else.
RefCounterPtr<WorldProjection> MakeClippedProjection(const RefCounterPtr<WorldProjection>& projection,
                                                     const FloatRect& world);

// A group of T-objects, loaded from the panel's element into a list of its
// own. The children anchor to the panel's rectangle, are enabled and take
// input only with the panel, are drawn at its transparency, and their control
// events leave through it. Keys: "Width{ff}" and "Height{ff}" (design pixels,
// 0 by default), "ClickArea" (claim the mouse over the rectangle),
// "BackgroundColor" (a fill of the rectangle; none when 0), the placement keys
// and "ChangeCenter{ff}".
class TPanel : public TControl,
               public TControlListEventRelay,
               public TParentObjectLink,
               public TObjectListEventSink,
               public TObjectContainer,
               public TControlEventPublisher {
public:
    TPanel(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
           ProgressInfo& progress);
    ~TPanel() override;
    TPanel(const TPanel&) = delete;
    TPanel& operator=(const TPanel&) = delete;

    bool IsPanel() const override { return true; }
    void Reload() override {}
    RefCounterPtr<TObject> Clone() override;
    // Resets every child.
    void Reset() override;
    // The background takes the panel's placement; the children update.
    void Update(float seconds) override;
    // Through the viewport projection when there is one, at the renderer's
    // alpha times the panel's: the background, then the children.
    void Draw() override;
    Graphic* GetGraphic() override { return graphic_.Get(); }
    CapableGraphic& GetPanelGraphic() const { return *graphic_; }

    bool IsEnabled() const override { return TObject::IsEnabled(); }
    bool IsInputEnabled() const override { return TControl::IsInputEnabled(); }
    // The panel graphic's bounds with the anchor and translations.
    FloatRect GetBounds() const override { return graphic_->GetBounds(true); }
    // The rectangle of the panel's size that its placement gives; a scroll
    // panel moves it by its offset.
    virtual FloatRect GetPanelBounds(bool withTranslations) const;

    // Children that join the list get the panel as parent link; those that
    // leave get none.
    void OnObjectAdded(TObjectList& list, const TObjectVector& objects) override;
    void OnObjectRemoved(TObjectList& list, const TObjectVector& objects) override;
    TObjectList& GetChildList() const override { return *children_; }
    EventSubscription SubscribeControlEvents(TControlListEventSink& sink) override;

    // With "ClickArea", an event over the panel is claimed for it with the
    // panel graphic's draw depth, the panel's id and the type "TPanel".
    void OnMouseHitTest(MouseInputEventSource* sender, MouseInputEvent& event) override;
    void OnTouchHitTest(TouchInputEventSource* sender, TouchInputEvent& touch) override;
    // The panel is enabled and the event's window point, mapped into the
    // world by the screen's projection, lies in its bounds (left and top
    // inclusive, right and bottom exclusive).
    bool ContainsMouse(const MouseInputEvent& event) const;

    // From now on the panel draws through a projection of its own that shows
    // exactly the world rectangle in the same rectangle of the screen.
    void SetViewport(const FloatRect& world);
    // A colour other than 0 fills the panel's current size; 0 removes the fill.
    void SetBackgroundColor(const Color& color);
    // A new height for the panel and its fill; the width stays.
    void SetHeight(float height);
    // Null without a fill.
    FillRect* GetBackground() const { return background_.Get(); }
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    bool IsClickArea() const { return clickArea_; }

private:
    void ClaimIfOver(MouseInputEvent& event);

    RefCounterPtr<impl::PanelGraphic> graphic_;
    float width_;
    float height_;
    bool clickArea_;
    RefCounterPtr<FillRect> background_;
    RefCounterPtr<WorldProjection> viewport_;
    RefCounterPtr<TObjectList> children_;
    // Declared after the list, so that they go first.
    EventSubscription childListSubscription_;
    EventSubscription childControlSubscription_;
};

}  // namespace kol
