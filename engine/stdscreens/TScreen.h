#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/FillRect.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenStyler.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/ui/TControlEventSinks.h"
#include "engine/ui/TObjectList.h"

namespace kol {

class TScreen;

namespace impl {

// Anchors a screen's placement to the window's rectangle in the screen's
// world coordinates.
class ScreenPositionCensor : public PositionCensor {
public:
    explicit ScreenPositionCensor(const Screen& screen) : screen_(screen) {}

    // Adds the window's edges that the codes select; nothing when both are none.
    void Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const override;

private:
    const Screen& screen_;
};

}  // namespace impl

// A screen built from its layout: a background colour, a size and place in
// the window, an optional world projection of its own, its open and close
// transitions, an optional styler and the T-objects it shows. The control
// events of its objects reach its TControlListEventSink slots, which do
// nothing here and which screens that react to their controls override.
//
// Layout keys: "WorldProjection{ff}", "BackgroundColor" (six or eight
// hexadecimal digits; all zero: none), "Transparent" (true), the placement
// keys, "Width{ff}" and "Height{ff}" (negative: the window's), the T-object
// groups, "Styler", the transitions and "Properties" for the subclasses.
class TScreen : public Screen, public TControlListEventSink {
public:
    // Throws what the loader throws, and for a "BackgroundColor" that is no
    // colour.
    TScreen(const RefCounterPtr<GameContext>& context, const ScreenDescription& description,
            ProgressInfo progress);
    ~TScreen() override;

    // An opaque background over the whole window hides what lies below
    // whatever "Transparent" says.
    bool IsTransparent() const override;
    // The screen's own projection when its layout has one, else the context's.
    const RefCounterPtr<WorldProjection>& GetWorldProjection() const override;
    // Replaces itself with a new plain TScreen of the same description.
    void Reload(ProgressInfo progress) override;
    // The screen-update event, then the T-objects.
    void Update() override;
    // Under the screen's projection: the background (an opaque full-window one
    // clears the target), then the T-objects.
    void Render() override;
    // The size (the window's where negative) at the placement's place.
    FloatRect GetBounds() const override;
    // The path of the layout.
    std::string GetSettingsPath() const override { return description_.GetPath(); }

    const ScreenDescription& GetDescription() const { return description_; }
    // The layout's "Properties", or an empty node whose reads give their defaults.
    RefCounterPtr<SettingsNode> GetPropertiesNode() const;
    // A colour with any byte set becomes a full-window fill; all zero drops the background.
    void SetBackgroundColor(const Color& color);
    // All zero when the screen has no background.
    const Color& GetBackgroundColor() const { return backgroundColor_; }
    void SetStyler(const RefCounterPtr<ScreenStyler>& styler) { styler_ = styler; }
    const RefCounterPtr<ScreenStyler>& GetStyler() const { return styler_; }
    TObjectList& GetObjects() const { return *objects_; }
    ObjectPlacement& GetPlacement() { return placement_; }
    // Negative values stand for the window's size.
    void SetSize(float width, float height);

protected:
    void OnShown() override;
    void OnActivated() override;
    // The background and the T-objects under the screen's projection, after
    // the frame stamp.
    void RenderContent();
    // An opaque full-window background clears the target; any other is a
    // quad over the screen's bounds.
    void DrawBackground();

private:
    void ReadBackgroundColor();
    void CreateStyler();
    bool HasOpaqueFullWindowBackground() const;

    ScreenDescription description_;
    bool transparent_ = true;
    RefCounterPtr<FillRect> background_;
    Color backgroundColor_{0, 0, 0, 0};
    RefCounterPtr<TObjectList> objects_;
    RefCounterPtr<WorldProjection> projection_;
    ObjectPlacement placement_;
    float width_ = -1.0f;
    float height_ = -1.0f;
    impl::ScreenPositionCensor censor_{*this};
    RefCounterPtr<ScreenStyler> styler_;
    EventSubscription controlSubscription_;
};

}  // namespace kol
