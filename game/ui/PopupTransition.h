#pragma once

#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenTransitionImpl.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TimelineAnimation.h"

namespace Ombrion {

// The role of a popup object by its id, which chooses its animation:
// "Background" for the styler's background and headers, "Frame" for its
// corners and frame pieces, "Element" for everything else.
const char* GetPopupObjectRole(const std::string& id);

// The game's popup transition "popupfx": instead of fading the popup as a
// whole, every object of a T-screen plays a timeline animation of its role
// from the library ("InAnimations" or "OutAnimations" of the description
// name one per role; an object's own "OpenTransitionAnimation" or
// "CloseTransitionAnimation" wins). An opening popup shows the description's
// "TObjects" over it; a closing one restarts its enabled particle emitters.
// Any other screen gets a plain timed transition. It finishes when every
// object animation has finished and the timed base has.
class PopupTransition : public kol::ScreenTransitionImpl, public kol::ScreenEventSink {
public:
    // Throws the missing-child error when the description (none counts as
    // empty) lacks the animation child of the direction, and what the object
    // loader throws. The library is used only here.
    PopupTransition(kol::AnimationLibrary& library, const kol::RefCounterPtr<kol::SettingsNode>& settings,
                    const kol::RefCounterPtr<kol::Screen>& screen, bool opening, float duration);

    bool IsFullCover() const override { return false; }
    bool IsFinished() const override;
    // The popup always blends with what lies below it.
    bool IsRunning() const override { return true; }
    // Advances the object animations and the extra objects, then the base.
    void Update() override;
    // The popup, then the extra objects over it.
    void Render() override;

    // The extra objects were made for the screen that goes.
    void OnScreenReplaced(kol::Screen* screen, kol::Screen* replacement) override;

    const std::vector<kol::RefCounterPtr<kol::TimelineAnimation>>& GetObjectAnimations() const {
        return objectAnimations_;
    }
    // Null when there are none.
    kol::TObjectList* GetExtraObjects() const { return extraObjects_.Get(); }

private:
    void AnimateObjects(const kol::TObjectList& objects, kol::AnimationLibrary& library,
                        kol::SettingsNode& animations);
    void AnimateObject(kol::TObject& object, kol::AnimationLibrary& library, kol::SettingsNode& animations);
    static void RestartParticleEmitters(const kol::TObjectList& objects);

    kol::ScreenRefCounterPtr<kol::TScreen> popup_;
    kol::RefCounterPtr<kol::TObjectList> extraObjects_;
    std::vector<kol::RefCounterPtr<kol::TimelineAnimation>> objectAnimations_;
    kol::EventSubscription screenSubscription_;
};

}  // namespace Ombrion
