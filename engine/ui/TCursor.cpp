/*
 * Makes the drawn cursor from a TSpriteAni built on the same settings, sets the sprite's center to
 * the hot spot and turns its anchors off. It subscribes to the window's mouse so that each button
 * press plays a burst. Update moves the sprite to the mouse in world coordinates every frame. A
 * press clones the chosen emitter, places the clone at the sprite's anchored position and hands
 * it, wrapped in a fading effect, to the screen when the screen is a cursor effect layer.
 */
#include "engine/ui/TCursor.h"

#include "engine/core/base/Exception.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"
#include "engine/platform/Window.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/CursorEffectLayer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/ui/FadingEffects.h"
#include "engine/ui/PlacementSettings.h"

namespace kol {

TCursor::TCursor(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
    : TObject(screen, settings, parent), sprite_(MakeRef<TSpriteAni>(screen, settings, parent)) {
    SetHotSpot(*settings);
    ReadClickEffects(*settings);
    // The cursor listens to the window's mouse directly, so presses reach it without passing
    // through any control's filter.
    mouseSubscription_ = EventSubscription(screen.GetContext().GetWindow()->GetInput().GetMouse(), this);
}

TCursor::~TCursor() {
    // The mouse subscription is dropped first, so no press arrives while the members are being
    // destroyed.
    mouseSubscription_.Reset();
}

void TCursor::SetHotSpot(const SettingsNode& settings) {
    const FloatPoint clickPoint = ParseAnchoredVector(settings.GetString("ClickPoint{ff}")).offset;
    const SpriteBase& image = *sprite_->GetSprite();
    ObjectPlacement& placement = sprite_->GetGraphic()->GetPlacement();
    // The center is the hot spot as a fraction of the image size: a click point of (8, 16) on a 32
    // x 64 image gives (0.25, 0.25). A zero size gives 0 on that axis.
    placement.center = {image.GetWidth() > 0 ? clickPoint.x / static_cast<float>(image.GetWidth()) : 0.0f,
                        image.GetHeight() > 0 ? clickPoint.y / static_cast<float>(image.GetHeight()) : 0.0f};
    placement.horizontalAnchor = kAnchorNone;
    placement.verticalAnchor = kAnchorNone;
}

void TCursor::ReadClickEffects(SettingsNode& settings) {
    Screen& screen = GetScreen();
    RefCounterPtr<SettingsNode> general;
    if (settings.GetChild("ClickParticleEffect", true, general)) {
        clickEffect_ = MakeRef<TParticleEmitter>(screen, general, GetParentLink());
    }
    RefCounterPtr<SettingsNode> byObject;
    if (!settings.GetChild("ObjectClickParticleEffect", true, byObject)) {
        return;
    }
    const RefCounterPtr<SettingsNodeEnumerator> children = byObject->GetEnumerator();
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        // Each child's name is the object name it answers to; when a name repeats, the last child
        // wins.
        objectClickEffects_[child->GetName()] = MakeRef<TParticleEmitter>(screen, child, GetParentLink());
    }
}

RefCounterPtr<TObject> TCursor::Clone() {
    return MakeRef<TCursor>(GetScreen(), GetSettings(), GetParentLink());
}

void TCursor::Update(float seconds) {
    const Window& window = *GetScreen().GetContext().GetWindow();
    const MouseInputEventSource::Point mouse =
        GetScreen().GetContext().GetWindow()->GetInput().GetMouse().GetPosition();
    const WorldMapping mapping = GetScreen().GetWorldProjection()->GetMapping(window);
    sprite_->GetGraphic()->GetPlacement().positions[0] = MapWindowToWorld({mouse.x, mouse.y}, mapping);
    sprite_->Update(seconds);
}

TParticleEmitter* TCursor::FindObjectClickEffect(const std::string& objectName) const {
    const auto found = objectClickEffects_.find(objectName);
    return found != objectClickEffects_.end() ? found->second.Get() : nullptr;
}

TParticleEmitter* TCursor::ChooseClickEffect(const std::string& objectName) const {
    // An empty hit name, or a name with no matching child, falls back to the general effect, which
    // may itself be null.
    TParticleEmitter* effect = objectName.empty() ? nullptr : FindObjectClickEffect(objectName);
    return effect != nullptr ? effect : clickEffect_.Get();
}

void TCursor::OnMouseDown(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) {
    try {
        PlayClickEffect(event.event.hitName);
    } catch (const Exception&) {
        // Logged when it was raised; a missing burst must not stop the click.
    }
}

void TCursor::PlayClickEffect(const std::string& objectName) {
    TParticleEmitter* chosen = ChooseClickEffect(objectName);
    auto* layer = dynamic_cast<CursorEffectLayer*>(&GetScreen());
    if (chosen == nullptr || layer == nullptr) {
        return;
    }
    // The stored emitter serves as a template: each press plays a fresh clone, so bursts can
    // overlap.
    const RefCounterPtr<TParticleEmitter> burst(static_cast<TParticleEmitter*>(chosen->Clone().Get()));
    ObjectPlacement& placement = burst->GetEmitter().GetPlacement();
    placement.horizontalAnchor = kAnchorNone;
    placement.verticalAnchor = kAnchorNone;
    placement.positions[0] = sprite_->GetGraphic()->GetPlacement().GetAnchoredPosition();
    layer->AddCursorEffect(MakeRef<ParticleEmitterFadingEffect>(burst));
}

}  // namespace kol
