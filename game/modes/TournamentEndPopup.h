#pragma once

#include <cstdint>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TPackedImage.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TSpriteAni.h"
#include "engine/ui/TText.h"
#include "game/modes/HighscoresPanelController.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The popup "project/Popups/TournamentEnd" shown when a tournament run's time
// has run out: the run's score, the highscore lines around it (a second
// drawer over the tournament screen's live table) and, for a new best, the
// "NewHighscore" sprite animation and particle effect. Its buttons close it
// with their names as commands ("Menu", "Records", any other starts a new
// run). Made once with the tournament screen and prepared again at the end of
// every run; the "Highscores" panel is carried by "BackgroundElements" where
// the layout has it.
class TournamentEndPopup : public kol::TModalScreen {
public:
    static constexpr const char* kLayoutPath = "project/Popups/TournamentEnd";

    // Throws the engine's not-found error without the panel "Highscores" or
    // the text "Score".
    TournamentEndPopup(const kol::RefCounterPtr<kol::GameContext>& context, kol::ProgressInfo progress);
    ~TournamentEndPopup() override;

    // At the moment the time runs out, before the run is recorded: shows the
    // run's score and the lines of the screen's highscores table around it.
    void Prepare(const HighscoresPanelController& screenPanel, const kol::RefCounterPtr<GameState>& state);
    // Gives the shared table the run's score and moves its lines on.
    void Update() override;

    // The run holds the first line of the table with a score above 0.
    bool IsNewHighscore() const { return newHighscore_; }
    kol::TText& GetScoreText() const { return *score_; }
    kol::TPanel& GetHighscoresPanel() const { return *highscores_; }
    // Null until the first run ended.
    HighscoresPanelController* GetHighscores() const { return controller_.Get(); }

private:
    void ShowNewHighscore(bool shown) const;

    kol::RefCounterPtr<kol::TPanel> highscores_;
    kol::RefCounterPtr<kol::TText> score_;
    // Each may be missing.
    kol::RefCounterPtr<kol::TPackedImage> backgroundElements_;
    kol::RefCounterPtr<kol::TSpriteAni> newHighscoreAnimation_;
    kol::RefCounterPtr<kol::TParticleEmitter> newHighscoreEffect_;
    kol::RefCounterPtr<HighscoresPanelController> controller_;
    kol::RefCounterPtr<GameState> state_;
    bool newHighscore_ = false;
};

}  // namespace Ombrion
