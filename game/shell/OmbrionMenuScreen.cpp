/*
 * Drives the main menu's animated opening and its hover tooltips on top of the engine's menu
 * screen. A screen animation player built over the screen's own object list reports each finished
 * animation to OnAnimationOver, which dispatches by base name: the walls' end removes the wall
 * sprites and their animations, the adventure button's end enables the adventure effect object,
 * and the bottom-left panel's end sets opened_ and restores normal speed. Until opened_ is set, a
 * press or touch raises the player's speed and mouse moves show no tooltip. Keys go to the exit
 * question or the cheat command without passing through the base class.
 */
#include "game/shell/OmbrionMenuScreen.h"

#include <utility>

#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScreenAnimation.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TSpriteBase.h"
#include "game/modes/CheatChord.h"

namespace Ombrion {

namespace {

// RemoveWalls walks these four names; each wall's animation is "open_" plus the name, so renaming
// a sprite means renaming its animation too.
constexpr const char* kWallNames[] = {"WallLeftBack", "WallLeftFront", "WallRightBack", "WallRightFront"};
// Exact, case-sensitive names; any other hit name, an empty one included, gives the tooltip an
// empty text.
constexpr const char* kModeButtonNames[] = {"Adventure", "Tournament", "Freeplay"};
// These three are compared with the base name of each finished animation; the end of any other
// animation is ignored.
constexpr const char* kOpeningEnd = "open_BottomLeftPanel";
constexpr const char* kWallsOpened = "open_WallRightFront";
constexpr const char* kAdventureButtonOpened = "open_AdventureButton";
constexpr const char* kAdventureEffect = "AdventurePE";
constexpr const char* kTooltipTextPrefix = "OtherTooltips/Menu/";
// The phone form factor shows no hover tooltips.
constexpr int kFormFactorM2 = 2;

bool IsModeButton(const std::string& name) {
    for (const char* mode : kModeButtonNames) {
        if (name == mode) {
            return true;
        }
    }
    return false;
}

// A null source counts as no button held; every button index below kMouseButtonCount is checked.
bool IsAnyButtonHeld(const kol::MouseInputEventSource* mouse) {
    if (mouse == nullptr) {
        return false;
    }
    for (int button = 0; button < kol::kMouseButtonCount; ++button) {
        if (mouse->IsButtonDown(button)) {
            return true;
        }
    }
    return false;
}

}  // namespace

OmbrionMenuScreen::OmbrionMenuScreen(kol::ScreenManager& manager, const kol::RefCounterPtr<GameState>& state,
                                     kol::ProgressInfo progress)
    : OmbrionMenuScreen(manager, state, kLayoutPath, std::move(progress)) {}

// The player animates the objects of this screen's own list, so animations reach the sprites by
// their names in that list.
OmbrionMenuScreen::OmbrionMenuScreen(kol::ScreenManager& manager, const kol::RefCounterPtr<GameState>& state,
                                     const std::string& layoutPath, kol::ProgressInfo progress)
    : kol::MenuScreen(manager, layoutPath, std::move(progress)),
      state_(state),
      animationPlayer_(
          std::make_unique<kol::ScreenAnimationPlayer>(kol::RefCounterPtr<kol::TObjectList>(&GetObjects()))),
      tooltip_(*this, kTooltipPath) {
    // Subscribed in the body, once animationPlayer_ exists, so that finished animations call
    // OnAnimationOver.
    animationSubscription_ = kol::EventSubscription(animationPlayer_->GetEvents(), this);
}

OmbrionMenuScreen::~OmbrionMenuScreen() {
    // Ended explicitly, so that no animation event reaches this screen while it is being torn
    // down.
    animationSubscription_.Reset();
}

void OmbrionMenuScreen::Reload(kol::ProgressInfo progress) {
    // A fresh screen with the same manager, game state and layout path; its opened_ starts false,
    // so the opening plays again.
    ReplaceWith(kol::MakeRef<OmbrionMenuScreen>(GetManager(), state_, GetDescription().GetPath(),
                                                std::move(progress)));
}

void OmbrionMenuScreen::Render() {
    kol::MenuScreen::Render();
    // Drawn after the base render, so the tooltip lies over the menu.
    tooltip_.Draw();
}

void OmbrionMenuScreen::OnShown() {
    GetContext().GetRenderer()->GetProfiler().AddCheck();
    kol::MenuScreen::OnShown();
}

// Escape asks before leaving, also with the chord held; the chord with any
// other key asks for the cheat input.
void OmbrionMenuScreen::OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) {
    // Closing from inside the handler must not destroy the screen before the handler returns; this
    // reference keeps it alive.
    const kol::RefCounterPtr<OmbrionMenuScreen> keepAlive(this);
    if (key == kol::kKeyEscape) {
        if (ConfirmExit()) {
            CloseWithResult({});
        }
        // Declining the question keeps the menu open, and Escape never reaches the chord check.
        return;
    }
    if (IsCheatChordHeld(sender)) {
        CloseWithResult(kol::ModalResult::MakeCommand("Cheat"));
    }
}

void OmbrionMenuScreen::OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) {
    kol::MenuScreen::OnMouseDown(sender, event);
    // The base handles the press first, so a click during the opening still reaches the buttons.
    HurryOpening();
}

void OmbrionMenuScreen::OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) {
    kol::MenuScreen::OnTouchBegin(sender, touches);
    HurryOpening();
}

void OmbrionMenuScreen::HurryOpening() {
    // Once opened_ is set it stays set, so after the first opening presses no longer change the
    // speed that EndOpening put back to 1.
    if (!opened_) {
        animationPlayer_->SetSpeed(kHurriedSpeed);
    }
}

void OmbrionMenuScreen::OnMouseMove(kol::MouseInputEventSource* sender, const kol::MouseInputEvent& event) {
    kol::MenuScreen::OnMouseMove(sender, event);
    if (!opened_ || IsAnyButtonHeld(sender)) {
        return;
    }
    ShowTooltipFor(event.hitName);
}

void OmbrionMenuScreen::ShowTooltipFor(const std::string& objectName) {
    std::string text;
    if (IsModeButton(objectName)) {
        bool found = false;
        // For "Adventure" the key is "OtherTooltips/Menu/Adventure"; when found is false the text
        // stays empty.
        const std::string shown = kol::GetProjectText(kTooltipTextPrefix + objectName, &found);
        if (found) {
            text = shown;
        }
    }
    if (kol::PlatformSingleton::GetCurrentFormFactor() != kFormFactorM2) {
        tooltip_.Show(text, std::string());
    }
}

void OmbrionMenuScreen::OnMouseLeave(kol::MouseInputEventSource* sender) {
    kol::MenuScreen::OnMouseLeave(sender);
    tooltip_.Hide();
}

void OmbrionMenuScreen::OnAnimationOver(kol::ScreenAnimationPlayer& /*player*/,
                                        kol::ScreenAnimation& animation) {
    const std::string name = animation.GetBaseName();
    if (name == kOpeningEnd) {
        EndOpening();
    } else if (name == kWallsOpened) {
        RemoveWalls();
    } else if (name == kAdventureButtonOpened) {
        ShowAdventureEffect();
    }
}

// The ads run on the main menu, from the end of its first opening on.
void OmbrionMenuScreen::EndOpening() {
    // Only the first end of the opening resumes the ads; a later end only restores the speed.
    if (!opened_) {
        kol::AdsCenter::GetInstance()->ResumeAds(true);
    }
    opened_ = true;
    animationPlayer_->SetSpeed(1.0f);
}

// The walls have opened for good: they leave the screen, and their
// animations the player, so that a later showing starts without them.
void OmbrionMenuScreen::RemoveWalls() {
    kol::TObjectList& objects = GetObjects();
    for (const char* wall : kWallNames) {
        kol::RefCounterPtr<kol::TSpriteBase> sprite;
        // A wall already removed is not found and is skipped, but its animation is still stopped
        // by name.
        if (objects.FindObject(wall, sprite)) {
            objects.Remove(*sprite);
        }
        // For "WallLeftBack" this stops "open_WallLeftBack".
        animationPlayer_->StopByName(std::string("open_") + wall);
    }
}

void OmbrionMenuScreen::ShowAdventureEffect() {
    kol::RefCounterPtr<kol::TObject> effect;
    // Searched through nested lists too, so the object may sit inside a panel; when it is missing
    // nothing happens.
    if (GetObjects().FindObjectRecursive(kAdventureEffect, effect)) {
        effect->SetEnabled(true);
    }
}

}  // namespace Ombrion
