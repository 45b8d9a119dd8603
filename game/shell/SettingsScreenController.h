#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/SettingsScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TControlEventSinks.h"
#include "engine/ui/TImage.h"
#include "game/state/GameState.h"

namespace Ombrion {

// Runs the engine's settings popup with the game's own part of it: the choice
// between timed and zen play of adventure levels and the tutorial switch.
//
// The popup's layout holds a panel "ModePanel" (anywhere in it) whose own
// objects are the images "ModeBackgroundTimed" and "ModeBackgroundZen", of
// which the one of the chosen mode shows, and the buttons "TimedMode" and
// "ZenMode", which choose at once. A check box "Tutorial" anywhere in the
// popup, when there is one, is checked while the how-to-play popups are on.
// The layout lists "TimedMode" and "ZenMode" under "Properties/KnownButtons",
// so that the popup stays open when they are clicked.
//
// Lives for one Run on the caller's stack; the popup stays cached in the
// screen manager's standard screens.
class SettingsScreenController final : public kol::TControlListEventSink, public kol::ScreenEventSink {
public:
    static constexpr const char* kModePanel = "ModePanel";
    static constexpr const char* kTimedBackground = "ModeBackgroundTimed";
    static constexpr const char* kZenBackground = "ModeBackgroundZen";
    static constexpr const char* kTimedButton = "TimedMode";
    static constexpr const char* kZenButton = "ZenMode";
    static constexpr const char* kTutorialBox = "Tutorial";

    SettingsScreenController(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                             const kol::RefCounterPtr<GameState>& state);
    ~SettingsScreenController() override;
    SettingsScreenController(const SettingsScreenController&) = delete;
    SettingsScreenController& operator=(const SettingsScreenController&) = delete;

    // Shows the popup modally and answers how it was left; the command with
    // an empty name, showing nothing, when the data hold no settings popup.
    // Inside a level a change of the mode is made only once the player has
    // agreed to start the level again; the caller restarts the level when the
    // timed flag differs after the run. Closed with no answer (Cancel,
    // Escape), the popup puts back the mode it showed first; closed by any
    // button but the host's close request, it applies the tutorial switch.
    // Logs "Menu navigate" with "Settings". Throws the engine's not-found
    // error when the mode panel or one of its four objects is missing.
    kol::ModalResult Run(bool inLevel);

    // Remembers the mode shown and shows its background.
    void OnScreenShow(kol::Screen* screen, int parameter) override;
    // "TimedMode" and "ZenMode" choose their mode.
    void OnButtonClick(kol::TControl& button) override;

private:
    // Chooses the mode; inside a level, a change only after the player agreed to restart.
    void Choose(bool timed);
    void ShowModeBackground();
    void BindModePanel(kol::SettingsScreen& settings);
    // The tutorial switch is the game state's flag, shown the other way round.
    void ApplyTutorialSwitch();

    kol::RefCounterPtr<kol::ScreenManager> manager_;
    kol::RefCounterPtr<GameState> state_;
    bool inLevel_ = false;
    bool timedWhenShown_ = false;
    kol::RefCounterPtr<kol::TButton> timedButton_;
    kol::RefCounterPtr<kol::TButton> zenButton_;
    kol::RefCounterPtr<kol::TImage> timedBackground_;
    kol::RefCounterPtr<kol::TImage> zenBackground_;
    kol::RefCounterPtr<kol::TCheckBox> tutorialBox_;
    // Declared last, so that they go first.
    kol::EventSubscription timedSubscription_;
    kol::EventSubscription zenSubscription_;
    kol::EventSubscription screenSubscription_;
};

}  // namespace Ombrion
