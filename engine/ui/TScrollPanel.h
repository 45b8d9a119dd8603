#pragma once

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/ui/TPanel.h"

namespace kol {

// A panel whose content rolls through its rectangle at a fixed speed, clipped
// to it, and starts again from the beginning once it has passed (a credits
// roll). Keys besides the panel's: "Width{ff}" and "Height{ff}" are required
// and not 0; "ScrollSpeed{ff}" (design pixels a second, negative upwards; 0
// does not scroll), "ObjectsAutoOffset{ff}" (10: the gap between stacked
// children) and "AutoArrange" (stack the children at construction).
class TScrollPanel : public TPanel, public ScreenEventSink {
public:
    TScrollPanel(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
                 ProgressInfo& progress);
    ~TScrollPanel() override;

    RefCounterPtr<TObject> Clone() override;
    // Moves the content on, or back to its start once it has passed.
    void Update(float seconds) override;
    // A scrolling panel draws clipped to its rectangle.
    void Draw() override;
    // The panel's rectangle moved along y by the scroll offset, so that the
    // children move with it.
    FloatRect GetPanelBounds(bool withTranslations) const override;

    // Activating or deactivating the screen starts the content again.
    void OnScreenActivated(Screen* screen) override;
    void OnScreenDeactivated(Screen* screen) override;

    // Stacks the enabled children of the container from the top, in list
    // order, and answers their height: a panel is as high as its stacked
    // children, a text as its laid-out text, a sprite as its scaled frame,
    // any other object as its graphic. Objects without height stay. Between
    // two objects lies the y of the later one's translations, or the scroll
    // panel's auto offset when that is 0.
    static float ArrangeObjects(const TScrollPanel& panel, TPanel& container);

    float GetScrollSpeed() const { return speed_; }
    float GetScrollOffset() const { return scrollOffset_; }
    float GetStartOffset() const { return startOffset_; }
    float GetContentHeight() const { return contentHeight_; }

private:
    // The content's extent relative to the panel's top, and from it where the
    // content starts: just below the panel for an upward roll, just above it
    // for a downward one.
    void MeasureContent();
    void Restart() { scrollOffset_ = startOffset_; }

    float contentHeight_ = 0.0f;
    float startOffset_ = 0.0f;
    float scrollOffset_ = 0.0f;
    float speed_ = 0.0f;
    float autoOffset_ = 10.0f;
    RefCounterPtr<WorldProjection> clipProjection_;
    FloatRect clipRect_;
    EventSubscription screenSubscription_;
};

}  // namespace kol
