/*
 * Runs the game's shell: Run builds the intro and the menu behind a loading screen, shows the
 * intro once, then shows the menu again and again until it answers nothing or the game stops
 * running. LoadScreens has to come first, as ShowIntro and RunMenuOnce show the screens it stores
 * in intro_ and menu_. ShowIntro drops the intro once it has been shown, while menu_ is kept and
 * shown anew on each pass.
 */
#include "game/shell/ShellGame.h"

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Log.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "engine/stdscreens/SlideShowScreen.h"
#include "engine/stdscreens/StandardScreenRegistry.h"
#include "game/shell/OmbrionCreditsScreen.h"
#include "game/shell/ShellMenuScreen.h"

namespace Ombrion {

namespace {

// The path the intro's slide show is built from.
constexpr const char* kIntroPath = "framework/Screens/Intro";

}  // namespace

ShellGame::ShellGame(const kol::RefCounterPtr<kol::ScreenManager>& manager) : manager_(manager) {}

void ShellGame::GetAboutText(std::string* caption, std::string* text) {
    kol::GetAboutText(kGameVersion.major, kGameVersion.minor, kGameVersion.build, caption, text);
}

// The loop body is empty because RunMenuOnce does all the work; its false ends the run, and the
// answer is always 0.
int32_t ShellGame::Run() {
    LoadScreens();
    ShowIntro();
    while (RunMenuOnce()) {
    }
    return 0;
}

void ShellGame::LoadScreens() {
    // One progress spans the whole load: the intro takes it to 0.25, and the menu fills 0.25 to
    // 1.0 through a sub-progress.
    kol::ProgressInfo progress = kol::MakeLoadingScreenProgress(*manager_, "Game start");
    const auto intro = kol::MakeRef<kol::SlideShowScreen>(manager_->GetContextPtr(), kIntroPath);
    // A click or a key goes on to the next slide; Escape skips the rest.
    intro->SetOptions(kol::SlideShowScreen::kAdvanceOnPointer | kol::SlideShowScreen::kAdvanceOnKey);
    intro_ = intro;
    progress.SetProgress(0.25f);
    kol::StandardScreenRegistry* registry = kol::StandardScreenRegistry::GetInstance();
    // The makers are set before the menu is built, so that the Menu kind built just below is a
    // ShellMenuScreen.
    registry->SetMaker(kol::StandardScreenKind::Menu, &kol::MakeStandardScreen<ShellMenuScreen>);
    // The game's credits show the versions their texts name.
    registry->SetMaker(kol::StandardScreenKind::Credits, &kol::MakeStandardScreen<OmbrionCreditsScreen>);
    menu_ = MakeShippedStandardScreen(*manager_, kol::StandardScreenKind::Menu,
                                      progress.CreateSubProgress("Menu", 0.25f, 1.0f));
}

void ShellGame::ShowIntro() {
    kol::GetDebugLog(kol::LogSeverityInfo) << "Showing the intro.";
    manager_->ShowScreen(intro_.Hold(), true, 0.0);
    // The intro plays only once, so intro_ holds it no longer.
    intro_ = {};
}

bool ShellGame::IsRunning() const {
    return manager_->GetContext().IsRunning();
}

bool ShellGame::RunMenuOnce() {
    if (!IsRunning()) {
        return false;
    }
    kol::GetDebugLog(kol::LogSeverityInfo) << "Showing the menu.";
    // The game may stop while the menu is up, so running is checked again before the menu's answer
    // is read.
    manager_->ShowScreen(menu_.Hold(), true, 0.0);
    if (!IsRunning()) {
        return false;
    }
    // The answer is read only from a TModalScreen; any other menu leaves choice as a default
    // ModalResult.
    const auto* menu = dynamic_cast<kol::TModalScreen*>(menu_.Get());
    const kol::ModalResult choice = menu != nullptr ? menu->GetResult() : kol::ModalResult{};
    // The menu answers nothing only once Exit has been confirmed; a change of
    // player shows it again, for the new player.
    if (choice.kind == kol::ModalResult::kNone) {
        return false;
    }
    // Any answer but ChangePlayer is only warned about and still returns true, so the menu is
    // shown again.
    if (!kol::ModalResult::IsCommand(choice, "ChangePlayer")) {
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "The menu's \"" << choice.text << "\" leads nowhere yet.";
    }
    return true;
}

std::unique_ptr<kol::Game> ShellGameFactory::CreateGame(
    const kol::RefCounterPtr<kol::ScreenManager>& manager) {
    return std::make_unique<ShellGame>(manager);
}

}  // namespace Ombrion
