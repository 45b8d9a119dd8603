#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/MouseInputEvent.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/TModalScreen.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The popup that asks whether adventure levels are played against the clock
// ("Timed") or without a time limit ("Zen"); each button closes it with its
// name as the command. Escape and a click outside close it with no answer
// only when it may be cancelled; otherwise the player must choose.
class SelectTimedModeScreen : public kol::TModalScreen {
public:
    static constexpr const char* kLayoutPath = "project/Popups/TimedMode";
    static constexpr const char* kZenCommand = "Zen";
    static constexpr const char* kTimedCommand = "Timed";

    SelectTimedModeScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                          const kol::ScreenDescription& description, bool cancellable);

    bool IsCancellable() const { return cancellable_; }

    void OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) override;
    void OnClickOutside(const kol::MouseButtonEvent& event) override;

private:
    bool cancellable_;
};

// Asks for the play mode of adventure levels with the popup above.
//
// Unforced, it is the question of the player's first entry into the
// adventure: once the game state's property "TimedModeChecked" is "true" it
// answers the stored mode and shows nothing; otherwise the popup, which
// cannot be cancelled, asks, and the answer is stored as the adventure's
// timed flag and the property set.
//
// Forced, the question before a freeplay level: the popup asks every time,
// may be cancelled, and nothing is stored; the caller decides what to do
// with the answer.
//
// The answer is zen on the command "Zen" and timed on anything else;
// cancelled when the popup closed with no answer. Either output may be null.
// Throws what the loaders throw for a missing layout.
void ChooseTimedMode(kol::ScreenManager& manager, GameState& state, bool* timed, bool* cancelled,
                     bool forced);

}  // namespace Ombrion
