#pragma once

#include <cstdint>
#include <string>

#include "engine/stdscreens/ModalResult.h"

namespace kol {
class Mail;
class Window;
}  // namespace kol

namespace Ombrion {

// What the freeplay chooser answered: "Play" with the chosen level's index,
// or how it was left otherwise.
struct FreeplayChoice {
    kol::ModalResult result;
    int32_t level = 0;
};

// The texts of the tell-a-friend mail and what goes into their placeholders.
struct TellAFriendTexts {
    std::string mailText;
    std::string mailSubject;
    std::string url;
    std::string device;
    std::string gameName;
};

// How the player answered the question of timed or zen play.
struct TimedModeChoice {
    bool timed = true;
    bool cancelled = false;
};

// The screens that the game root's runners show, and the run they are shown
// in. Each Show runs the screen until it closes, or until the run stops (the
// window's close request), and answers how it was left. The game root keeps
// no screen itself: the real screens are kept here, and tests put a
// recording stand-in in their place.
class FlowScreens {
public:
    virtual ~FlowScreens() = default;

    // The running flag of the game: cleared by a close request or by Quit.
    virtual bool IsRunning() const = 0;
    virtual void StopRunning() = 0;

    // The intro slide show, until it closes.
    virtual void ShowIntro() = 0;
    virtual kol::ModalResult ShowMainMenu() = 0;
    virtual kol::ModalResult ShowConstruction() = 0;

    // Makes the adventure screen when there is none yet; an existing one
    // re-picks its tools' images when asked (the tools may have been upgraded).
    virtual void PrepareAdventure(bool refreshToolImages) = 0;
    // Puts the adventure screen into or out of freeplay mode; its next show
    // starts a new board either way.
    virtual void SetAdventureFreeplay(bool freeplay) = 0;
    // Shows the adventure screen (prepared before) and answers its exit code.
    virtual int32_t ShowAdventure() = 0;
    // Shows the tournament screen, made on first use, and answers its exit code.
    virtual int32_t ShowTournament() = 0;

    // The freeplay chooser lives from its opening to its closing and may be
    // shown several times between them.
    virtual void OpenFreeplayChooser() = 0;
    virtual FreeplayChoice ShowFreeplayChooser() = 0;
    virtual void CloseFreeplayChooser() = 0;

    // The settings outside a level.
    virtual kol::ModalResult ShowSettings() = 0;
    // Asks for timed or zen play: forced for every freeplay level, else only
    // once per player (the answer then needs no reading).
    virtual TimedModeChoice ChooseTimedMode(bool forced) = 0;

    virtual void ShowCredits() = 0;
    virtual kol::ModalResult ShowInstructions() = 0;
    virtual void ShowRecords() = 0;
    virtual kol::ModalResult ShowRateGame() = 0;
    // The cheat input's answer as typed; empty when cancelled or not allowed.
    virtual std::string RunCheatInput() = 0;
    // The frame rate shown over every screen for the rest of the run.
    virtual void ShowFrameRate() = 0;

    // The new-player screen when no profile exists, else the select-player
    // screen; true when the player made or chose one.
    virtual bool ChoosePlayer() = 0;
    // The attention message with the text of the id.
    virtual void ShowAttention(const std::string& textId) = 0;

    // The pages of the information provider, when the platform has one:
    // a named information page ("NewsLetter", "Feedback"), an external page
    // ("support", "privacy", "terms") and the review page.
    virtual void OpenInfoPage(const std::string& name) = 0;
    virtual void OpenExternalPage(const std::string& name) = 0;
    virtual void OpenReviewPage() = 0;

    // The tell-a-friend texts, the link, the platform's and the game's names.
    virtual TellAFriendTexts ReadTellAFriendTexts() = 0;
    // The mail service and the window a mail is sent for.
    virtual kol::Mail& GetMail() = 0;
    virtual kol::Window* GetWindow() = 0;

    // Lets go of the kept screens at the end of the run.
    virtual void ReleaseScreens() = 0;
};

}  // namespace Ombrion
