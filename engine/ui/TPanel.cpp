/*
 * Implements a panel: a control with a graphic of its own, a width and height from its settings,
 * and a child object list built from the same settings node. The panel subscribes to the child
 * list's add and remove events to set or clear each child's parent link. It also subscribes itself
 * as the sink of the child control list's events. Drawing can switch to a clipped projection and
 * multiplies the renderer's alpha by the panel's, restoring both afterwards. With ClickArea set,
 * mouse and touch hit tests are claimed over the panel's bounds.
 */
#include "engine/ui/TPanel.h"

#include "engine/screens/Screen.h"
#include "engine/ui/FiniteSetting.h"
#include "engine/ui/PlacementSettings.h"
#include "engine/ui/TControlList.h"

namespace kol {

namespace {

// Fully transparent black also means "no fill": SetBackgroundColor removes the fill for it, so a
// fill of exactly this colour cannot be made.
constexpr Color kNoColor{0, 0, 0, 0};

// Copies the draw stamp's frame, layer and sequence into the form that ClaimHit takes.
MouseHitDepth ToHitDepth(const DrawStamp& stamp) {
    return {stamp.frame, stamp.layer, stamp.sequence};
}

}  // namespace

RefCounterPtr<WorldProjection> MakeClippedProjection(const RefCounterPtr<WorldProjection>& projection,
                                                     const FloatRect& world) {
    // Only the world view and the viewport of the copy change. The viewport's area is tied to the
    // original projection, so the clip lands where the original shows that rectangle.
    const auto clipped = MakeRef<WorldProjection>(*projection);
    clipped->GetWorldView().SetRect(world);
    clipped->GetViewport().SetParentArea(projection, world);
    return clipped;
}

// Members are initialised in declaration order, so graphic_ already exists when the body places
// it.
TPanel::TPanel(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
               ProgressInfo& progress)
    : TControl(screen, settings, parent),
      graphic_(MakeRef<impl::PanelGraphic>(*this)),
      width_(ReadFiniteSettingScaled(*settings, "Width{ff}", 0.0f)),
      height_(ReadFiniteSettingScaled(*settings, "Height{ff}", 0.0f)),
      clickArea_(settings->GetBool("ClickArea", false)) {
    // The placement and ChangeCenter go to the panel graphic, whose bounds are what GetBounds
    // reports to children.
    ReadPlacementSettings(graphic_->GetPlacement(), *settings);
    ApplyChangeCenter(*settings, *graphic_);
    graphic_->GetPlacement().anchorProvider = this;
    children_ = TObjectList::CreateFromNode(screen, settings, this, progress);
    // The static_casts choose which base acts as the sink, since the panel derives from several
    // sink interfaces.
    childListSubscription_ =
        EventSubscription(children_->GetEvents(), static_cast<TObjectListEventSink*>(this));
    childControlSubscription_ = EventSubscription(children_->GetControlList().GetControlEvents(),
                                                  static_cast<TControlListEventSink*>(this));
    // This is set last because the fill needs width_, height_ and the graphic's placement, which
    // are all ready by now.
    SetBackgroundColor(settings->GetColor("BackgroundColor", kNoColor));
}

TPanel::~TPanel() {
    // The subscriptions are dropped first, so the list cannot call back into the panel while it is
    // being destroyed.
    childControlSubscription_.Reset();
    childListSubscription_.Reset();
    // Each child's link is cleared, so a child still held elsewhere keeps no pointer to the
    // destroyed panel.
    for (const RefCounterPtr<TObjectBase>& child : children_->GetObjects()) {
        if (TObject* object = child->AsTObject()) {
            object->SetParentLink(nullptr);
        }
    }
    graphic_->Detach();
}

RefCounterPtr<TObject> TPanel::Clone() {
    // The clone's loading progress is thrown away; the clone rereads the settings and builds its
    // own children.
    ProgressInfo progress;
    return MakeRef<TPanel>(GetScreen(), GetSettings(), GetParentLink(), progress);
}

void TPanel::Reset() {
    // Only list members that are T-objects are reset; the others are skipped.
    for (const RefCounterPtr<TObjectBase>& child : children_->GetObjects()) {
        if (TObject* object = child->AsTObject()) {
            object->Reset();
        }
    }
}

void TPanel::Update(float seconds) {
    if (background_) {
        // The fill copies the placement every frame, so moves of the panel graphic carry over to
        // it.
        background_->GetPlacement() = graphic_->GetPlacement();
    }
    children_->Update(seconds);
}

void TPanel::Draw() {
    Renderer& renderer = *GetScreen().GetContext().GetRenderer();
    RefCounterPtr<WorldProjection> previousProjection;
    if (viewport_) {
        // previousProjection stays null without a viewport and is restored only in that case.
        previousProjection = renderer.SetWorldProjection(viewport_);
    }
    // Alpha nests: a panel at 0.5 inside a panel at 0.5 draws its contents at 0.25.
    const float previousAlpha =
        renderer.SetAlpha(renderer.GetAlpha() * graphic_->GetAlpha(kCombinedComponent));
    if (background_) {
        background_->Draw();
    }
    // The stamp records the draw depth that ClaimIfOver later reports.
    graphic_->StampDraw(renderer);
    children_->Draw();
    // Alpha and projection are restored in the reverse order from how they were set.
    renderer.SetAlpha(previousAlpha);
    if (viewport_) {
        renderer.SetWorldProjection(previousProjection);
    }
}

FloatRect TPanel::GetPanelBounds(bool withTranslations) const {
    // For example, a top-left of (10,20) with a size of 100×50 gives {10, 20, 110, 70}.
    const FloatPoint topLeft = graphic_->GetPlacement().GetTopLeft(width_, height_, withTranslations);
    return {topLeft.x, topLeft.y, topLeft.x + width_, topLeft.y + height_};
}

void TPanel::OnObjectAdded(TObjectList& /*list*/, const TObjectVector& objects) {
    for (const RefCounterPtr<TObjectBase>& added : objects) {
        if (TObject* object = added->AsTObject()) {
            object->SetParentLink(this);
        }
    }
}

void TPanel::OnObjectRemoved(TObjectList& /*list*/, const TObjectVector& objects) {
    for (const RefCounterPtr<TObjectBase>& removed : objects) {
        if (TObject* object = removed->AsTObject()) {
            object->SetParentLink(nullptr);
        }
    }
}

EventSubscription TPanel::SubscribeControlEvents(TControlListEventSink& sink) {
    return EventSubscription(GetControlEvents(), &sink);
}

void TPanel::OnMouseHitTest(MouseInputEventSource* /*sender*/, MouseInputEvent& event) {
    ClaimIfOver(event);
}

void TPanel::OnTouchHitTest(TouchInputEventSource* /*sender*/, TouchInputEvent& touch) {
    ClaimIfOver(touch);
}

void TPanel::ClaimIfOver(MouseInputEvent& event) {
    // Without ClickArea no claim is ever made here.
    if (clickArea_ && ContainsMouse(event)) {
        event.ClaimHit(ToHitDepth(graphic_->GetDepth()), GetId(), "TPanel");
    }
}

bool TPanel::ContainsMouse(const MouseInputEvent& event) const {
    if (!IsEnabled()) {
        return false;
    }
    const Screen& screen = GetScreen();
    // The point is mapped with the screen's projection, not with the panel's viewport.
    const WorldMapping mapping = screen.GetWorldProjection()->GetMapping(*screen.GetContext().GetWindow());
    const FloatPoint point = MapWindowToWorld({event.x, event.y}, mapping);
    return IsPointInRect(point, GetBounds());
}

void TPanel::SetViewport(const FloatRect& world) {
    // Each call replaces any earlier viewport.
    viewport_ = MakeClippedProjection(GetScreen().GetWorldProjection(), world);
}

void TPanel::SetBackgroundColor(const Color& color) {
    // The colour is compared exactly with transparent black.
    if (color == kNoColor) {
        background_.Reset();
        return;
    }
    // The fill is sized from width_ and height_ as they stand at this moment.
    background_ = MakeRef<FillRect>(GetScreen().GetContext().GetRenderer(), width_, height_, color);
    background_->GetPlacement() = graphic_->GetPlacement();
}

void TPanel::SetHeight(float height) {
    height_ = height;
    // Without a fill only the stored height changes; a fill added later takes the new height.
    if (background_) {
        background_->SetSize(width_, height_);
    }
}

}  // namespace kol
