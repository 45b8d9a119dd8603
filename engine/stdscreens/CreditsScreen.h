#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TModalScreen.h"

namespace kol {

// The credits: a modal full screen of its layout that every button closes
// with the button's name as the command. Its "Logo" image, whose
// "Source{ff}" may name the language, falls back to the language-neutral
// picture when the picture of the current language is missing.
class CreditsScreen : public TModalScreen {
public:
    CreditsScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath,
                  ProgressInfo progress);

    void Reload(ProgressInfo progress) override;

private:
    void FixLogoLanguage();
};

// What the window's About command shows, each part only when asked for: the
// game's full title, and the text "AboutText" with its macros expanded for
// the game's version.
void GetAboutText(int gameMajor, int gameMinor, int gameBuild, std::string* title, std::string* text);

}  // namespace kol
