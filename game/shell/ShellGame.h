#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/run/Game.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/shell/GameVersion.h"

namespace Ombrion {

// The game until its board and modes arrive: the loading screen while the
// intro and the menu load, the intro slide show, then the menu, which opens
// its settings, player choice, highscores and credits itself. The run ends
// with 0 when the player confirms Exit or the window is asked to close.
class ShellGame : public kol::Game {
public:
    explicit ShellGame(const kol::RefCounterPtr<kol::ScreenManager>& manager);

    void GetAboutText(std::string* caption, std::string* text) override;
    int32_t Run() override;

private:
    void LoadScreens();
    void ShowIntro();
    // Shows the menu until Exit; false once the game stops running.
    bool RunMenuOnce();
    bool IsRunning() const;

    kol::RefCounterPtr<kol::ScreenManager> manager_;
    kol::ScreenRefCounterPtr<kol::Screen> intro_;
    kol::ScreenRefCounterPtr<kol::Screen> menu_;
};

class ShellGameFactory : public kol::GameFactory {
public:
    std::unique_ptr<kol::Game> CreateGame(const kol::RefCounterPtr<kol::ScreenManager>& manager) override;
};

}  // namespace Ombrion
