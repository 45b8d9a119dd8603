/*
 * Builds a panel whose children roll vertically through its rectangle and are clipped to it. The
 * constructor checks the required sizes and reads the speed and gap. It can stack the children
 * with ArrangeObjects, and then measures the content to find where the roll starts. Update moves
 * scrollOffset_ by the speed and restarts once the content has travelled more than its own height
 * plus the panel's. GetPanelBounds shifts the rectangle by that offset, so the children follow it.
 * Draw swaps in a projection clipped to the unshifted rectangle, caches it until that rectangle
 * changes, and restores the previous projection afterwards.
 */
#include "engine/ui/TScrollPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/screens/Screen.h"
#include "engine/ui/FiniteSetting.h"
#include "engine/ui/TSpriteBase.h"
#include "engine/ui/TText.h"

namespace kol {

namespace {

// The smallest top and the largest bottom of the graphics of every T-object
// in the list and, through panels, in the lists inside it.
struct VerticalExtent {
    float top = 0.0f;
    float bottom = 0.0f;
    // The flag lets the first Add take its bounds outright instead of comparing them with the 0
    // starting values, which would pull top to 0 for content that lies wholly below it.
    bool empty = true;

    void Add(const FloatRect& bounds) {
        top = empty ? bounds.top : std::min(top, bounds.top);
        bottom = empty ? bounds.bottom : std::max(bottom, bounds.bottom);
        empty = false;
    }
};

// Objects that are not T-objects are skipped. An object without a graphic adds nothing itself, but
// a container still adds its children, to any depth.
void AddObjectsExtent(const TObjectList& list, VerticalExtent& extent) {
    for (const RefCounterPtr<TObjectBase>& child : list.GetObjects()) {
        TObject* object = child->AsTObject();
        if (object == nullptr) {
            continue;
        }
        if (const Graphic* graphic = object->GetGraphic()) {
            extent.Add(graphic->GetBounds(true));
        }
        if (const auto* container = dynamic_cast<const TObjectContainer*>(object)) {
            AddObjectsExtent(container->GetChildList(), extent);
        }
    }
}

// A size that is missing, 0 or not finite raises the missing-child error of its key.
void RequireSize(const SettingsNode& settings, const char* key) {
    // A missing key reads as the default 0, so absence and an explicit 0 both raise the error.
    if (ReadFiniteSettingScaled(settings, key, 0.0f) == 0.0f) {
        settings.RaiseMissingChild(key);
    }
}

// The height an object takes in a stack; see TScrollPanel::ArrangeObjects.
float GetStackedHeight(const TScrollPanel& panel, TObject& object) {
    // A nested panel's height is its own arranged stack, so measuring it also moves its children.
    if (auto* container = dynamic_cast<TPanel*>(&object)) {
        return TScrollPanel::ArrangeObjects(panel, *container);
    }
    if (const auto* text = dynamic_cast<const TText*>(&object)) {
        return text->GetTextGraphic().GetLayout().GetHeight();
    }
    if (const auto* sprite = dynamic_cast<const TSpriteBase*>(&object)) {
        const SpriteBase& graphic = *sprite->GetSprite();
        // The absolute scale keeps a mirrored sprite's height positive: a 32-pixel frame at y
        // scale -2 counts as 64.
        return static_cast<float>(graphic.GetHeight()) * std::fabs(graphic.GetScale(kCombinedComponent).y);
    }
    const Graphic* graphic = object.GetGraphic();
    if (graphic == nullptr) {
        return 0.0f;
    }
    const FloatRect bounds = graphic->GetBounds(false);
    return bounds.bottom - bounds.top;
}

// Puts the object's top at the height y of its container.
void PlaceInStack(ObjectPlacement& placement, float y) {
    // Only the first position's y is set. Zeroing the translations' y and the center's y and
    // anchoring at the top make that y the object's top exactly.
    placement.positions[0].y = y;
    for (FloatPoint& translation : placement.translations) {
        translation.y = 0.0f;
    }
    placement.integerPositions = false;
    placement.verticalAnchor = kAnchorTop;
    placement.center.y = 0.0f;
}

}  // namespace

TScrollPanel::TScrollPanel(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                           TParentObjectLink* parent, ProgressInfo& progress)
    : TPanel(screen, settings, parent, progress) {
    const SettingsNode& node = *settings;
    RequireSize(node, "Width{ff}");
    RequireSize(node, "Height{ff}");
    speed_ = ReadFiniteSettingScaled(node, "ScrollSpeed{ff}", 0.0f);
    autoOffset_ = ReadFiniteSettingScaled(node, "ObjectsAutoOffset{ff}", 10.0f);
    // Stacking comes before measuring, so the measured extent is that of the arranged children.
    if (node.GetBool("AutoArrange", false)) {
        ArrangeObjects(*this, *this);
    }
    GetPanelGraphic().GetPlacement().integerPositions = false;
    // A panel that does not scroll keeps startOffset_ at 0, so Restart leaves it where it is.
    if (speed_ != 0.0f) {
        MeasureContent();
    }
    Restart();
    screenSubscription_ = EventSubscription(screen.GetEventSource(), static_cast<ScreenEventSink*>(this));
}

TScrollPanel::~TScrollPanel() = default;

RefCounterPtr<TObject> TScrollPanel::Clone() {
    ProgressInfo progress;
    return MakeRef<TScrollPanel>(GetScreen(), GetSettings(), GetParentLink(), progress);
}

void TScrollPanel::MeasureContent() {
    VerticalExtent extent;
    AddObjectsExtent(GetChildList(), extent);
    const float panelTop = GetBounds().top;
    const float top = extent.top - panelTop;
    const float bottom = extent.bottom - panelTop;
    contentHeight_ = std::max(bottom - top, 0.0f);
    // A negative speed starts the content's top at the panel's bottom: with a panel 200 high and
    // content top 0, the start offset is 200. A downward roll starts the content's bottom at the
    // panel's top: with content bottom 500, it is -500.
    startOffset_ = speed_ < 0.0f ? GetHeight() - top : -bottom;
}

void TScrollPanel::Update(float seconds) {
    if (speed_ != 0.0f) {
        // The roll restarts after travelling the content height plus the panel height. With
        // content 500 and panel 200 at speed -50, that happens once the offset is more than 700
        // from its start, after just over 14 seconds.
        if (std::fabs(scrollOffset_ - startOffset_) > contentHeight_ + GetHeight()) {
            Restart();
        } else {
            scrollOffset_ += seconds * speed_;
        }
    }
    TPanel::Update(seconds);
}

void TScrollPanel::Draw() {
    if (speed_ == 0.0f) {
        TPanel::Draw();
        return;
    }
    // The base rectangle has no scroll offset, so the clip stays fixed while the content moves
    // through it.
    const FloatRect rect = TPanel::GetPanelBounds(true);
    if (!clipProjection_ || rect != clipRect_) {
        clipProjection_ = MakeClippedProjection(GetScreen().GetWorldProjection(), rect);
        clipRect_ = rect;
    }
    Renderer& renderer = *GetScreen().GetContext().GetRenderer();
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(clipProjection_);
    TPanel::Draw();
    // Restoring the previous projection keeps objects drawn after this panel unclipped.
    renderer.SetWorldProjection(previous);
}

FloatRect TScrollPanel::GetPanelBounds(bool withTranslations) const {
    FloatRect bounds = TPanel::GetPanelBounds(withTranslations);
    bounds.top += scrollOffset_;
    bounds.bottom += scrollOffset_;
    return bounds;
}

void TScrollPanel::OnScreenActivated(Screen* /*screen*/) {
    Restart();
}

void TScrollPanel::OnScreenDeactivated(Screen* /*screen*/) {
    Restart();
}

float TScrollPanel::ArrangeObjects(const TScrollPanel& panel, TPanel& container) {
    float total = 0.0f;
    for (const RefCounterPtr<TObjectBase>& child : container.GetChildList().GetObjects()) {
        TObject* object = child->AsTObject();
        if (object == nullptr || !object->IsEnabled() || object->GetGraphic() == nullptr) {
            continue;
        }
        const float height = GetStackedHeight(panel, *object);
        // Written so that a NaN height is skipped as well.
        if (!(height > 0.0f)) {
            continue;
        }
        ObjectPlacement& placement = object->GetGraphic()->GetPlacement();
        // The first stacked object gets no gap. The gap before a later one is its translation's y,
        // which PlaceInStack then zeroes, so arranging again falls back to the auto offset. With
        // heights 40 and 30 and offset 10, the tops are 0 and 50 and the total is 80.
        if (total > 0.0f) {
            const float translation = SumPlacementOffsets(placement.translations).y;
            total += translation != 0.0f ? translation : panel.autoOffset_;
        }
        PlaceInStack(placement, total);
        total += height;
    }
    return total;
}

}  // namespace kol
