/*
 * Plays a popup's opening or closing as one timeline animation per object rather than a fade of
 * the whole. The constructor flattens the popup's panels and picks each object's animation by its
 * own setting or else by its role. It also loads the description's extra objects for an opening,
 * restarts emitters for a closing and subscribes to the popup's events. Update advances the
 * animations on the transition's own clock. Render draws the extra objects over the popup in its
 * projection. IsFinished waits for every object animation and then the timed base.
 */
#include "game/ui/PopupTransition.h"

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/media/ParticleEmitter.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TimelineObject.h"

namespace Ombrion {

namespace {

// Visits every T-object of the list, entering panels instead of visiting them.
template <typename Visit>
void VisitPopupObjects(const kol::TObjectList& objects, const Visit& visit) {
    // Entries that are not T-objects are skipped.
    for (const kol::RefCounterPtr<kol::TObjectBase>& entry : objects.GetObjects()) {
        kol::TObject* object = entry->AsTObject();
        if (object == nullptr) {
            continue;
        }
        // Panels are entered at any depth. A panel is not animated itself, only its children are.
        if (const auto* panel = dynamic_cast<const kol::TPanel*>(object)) {
            VisitPopupObjects(panel->GetChildList(), visit);
            continue;
        }
        visit(*object);
    }
}

}  // namespace

// Only the exact id "Styler_Background" is a background; "Styler_Header…" ids also count as
// background. Any id starting with "Styler_Corner" is a frame, so "Styler_CornerTR_Light" and
// "Styler_Corner_Button" are frames, while "Cancel" is an element.
const char* GetPopupObjectRole(const std::string& id) {
    if (id == "Styler_Background" || id.starts_with("Styler_Header")) {
        return "Background";
    }
    if (id.starts_with("Styler_Corner") || id.starts_with("Styler_Frame")) {
        return "Frame";
    }
    return "Element";
}

PopupTransition::PopupTransition(kol::AnimationLibrary& library,
                                 const kol::RefCounterPtr<kol::SettingsNode>& settings,
                                 const kol::RefCounterPtr<kol::Screen>& screen, bool opening, float duration)
    : ScreenTransitionImpl(screen, opening, duration) {
    // For any other screen the constructor stops after the base. popup_ stays null and no
    // animations are made, so IsFinished rests on the base alone and Render draws nothing extra.
    auto* popup = dynamic_cast<kol::TScreen*>(screen.Get());
    if (popup == nullptr) {
        return;
    }
    popup_ = kol::RefCounterPtr<kol::TScreen>(popup);
    // Without a description the required child is missing like in an empty one.
    const kol::RefCounterPtr<kol::SettingsNode> description =
        settings ? settings : kol::MakeRef<kol::SettingsNode>();
    const kol::RefCounterPtr<kol::SettingsNode> animations =
        description->GetChildRequired(opening ? "InAnimations" : "OutAnimations");
    kol::RefCounterPtr<kol::SettingsNode> extraObjects;
    // Only an opening reads "TObjects"; a closing ignores them.
    if (opening && description->GetChild("TObjects", false, extraObjects)) {
        kol::ProgressInfo progress;
        extraObjects_ = kol::TObjectList::CreateFromNode(*popup, extraObjects, nullptr, progress);
    }
    AnimateObjects(popup->GetObjects(), library, *animations);
    // Restarted so their effect plays again while the popup closes.
    if (!opening) {
        RestartParticleEmitters(popup->GetObjects());
    }
    // The subscription brings OnScreenReplaced, which drops the extra objects.
    screenSubscription_ = kol::EventSubscription(popup->GetEventSource(), this);
}

bool PopupTransition::IsFinished() const {
    for (const kol::RefCounterPtr<kol::TimelineAnimation>& animation : objectAnimations_) {
        if (!animation->IsFinished()) {
            return false;
        }
    }
    return ScreenTransitionImpl::IsFinished();
}

// The transition's own clock runs while the popup is still inactive, which
// the popup's clock does not: an opening popup is activated only when this
// transition has finished.
void PopupTransition::Update() {
    // Each animation is scaled by its own speed factor.
    const float seconds = GetClockDelta();
    for (const kol::RefCounterPtr<kol::TimelineAnimation>& animation : objectAnimations_) {
        animation->Update(seconds * animation->GetSpeedFactor());
    }
    if (extraObjects_) {
        extraObjects_->Update(seconds);
    }
    ScreenTransitionImpl::Update();
}

void PopupTransition::Render() {
    ScreenTransitionImpl::Render();
    if (!extraObjects_ || !popup_) {
        return;
    }
    // The extra objects are drawn in the popup's world coordinates for as long as the scope lives.
    const kol::impl::ProjectionScope projection(GetRenderer(), popup_->GetWorldProjection());
    extraObjects_->Draw();
}

void PopupTransition::OnScreenReplaced(kol::Screen* /*screen*/, kol::Screen* /*replacement*/) {
    // Update and Render skip the null list afterwards.
    extraObjects_.Reset();
}

void PopupTransition::AnimateObjects(const kol::TObjectList& objects, kol::AnimationLibrary& library,
                                     kol::SettingsNode& animations) {
    VisitPopupObjects(objects, [&](kol::TObject& object) { AnimateObject(object, library, animations); });
}

void PopupTransition::AnimateObject(kol::TObject& object, kol::AnimationLibrary& library,
                                    kol::SettingsNode& animations) {
    // Only objects with a capable graphic can take a timeline animation.
    auto* graphic = dynamic_cast<kol::CapableGraphic*>(object.GetGraphic());
    if (graphic == nullptr) {
        return;
    }
    // The object's own setting comes first, then the role's entry. For example, "Styler_FrameT"
    // without its own setting takes the "Frame" entry of "InAnimations" when opening. An empty
    // result leaves the object unanimated.
    std::string name =
        object.GetSettings()->GetString(IsOpening() ? "OpenTransitionAnimation" : "CloseTransitionAnimation");
    if (name.empty()) {
        name = animations.GetString(GetPopupObjectRole(object.GetId()));
    }
    if (name.empty()) {
        return;
    }
    const auto sprite = kol::MakeRef<kol::TimelineSpriteCapableGraphic>(
        kol::RefCounterPtr<kol::CapableGraphic>(graphic), popup_.Get());
    kol::RefCounterPtr<kol::TimelineAnimation> animation;
    // Only animations the library creates are kept; the rest are neither played nor waited for.
    if (sprite->CreateAnimation(library, name, nullptr, animation)) {
        objectAnimations_.push_back(animation);
    }
}

void PopupTransition::RestartParticleEmitters(const kol::TObjectList& objects) {
    // Disabled emitters are left alone.
    VisitPopupObjects(objects, [](kol::TObject& object) {
        auto* emitter = dynamic_cast<kol::ParticleEmitter*>(object.GetGraphic());
        if (emitter != nullptr && object.IsEnabled()) {
            emitter->Restart();
        }
    });
}

}  // namespace Ombrion
