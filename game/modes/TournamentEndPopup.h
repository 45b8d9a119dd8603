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
#include "game/state/GameStateTournament.h"

namespace Ombrion {

// The popup "project/Popups/TournamentEnd" shown when a tournament run's time
// has run out: the run's score, its place among the best scores and, for a
// new best, the "NewHighscore" sprite animation and particle effect. Its
// buttons close it with their names as commands ("Menu", "Records", any
// other starts a new run). Made once with the tournament screen and prepared
// again at the end of every run.
//
// The place is counted among the player's own recorded best scores; the
// "Highscores" panel is laid out and carried by "BackgroundElements", and
// stays empty until the live highscores table fills it.
class TournamentEndPopup : public kol::TModalScreen {
public:
    static constexpr const char* kLayoutPath = "project/Popups/TournamentEnd";

    // Throws the engine's not-found error without the panel "Highscores" or
    // the text "Score".
    TournamentEndPopup(const kol::RefCounterPtr<kol::GameContext>& context, kol::ProgressInfo progress);
    ~TournamentEndPopup() override;

    // At the moment the time runs out, before the run is recorded: shows the
    // run's score and finds its place among the best scores recorded so far.
    void Prepare(const GameStateTournament& tournament);

    // 1 for the best; an earlier equal score stays above the run.
    int32_t GetPlace() const { return place_; }
    // The first place with a score above 0.
    bool IsNewHighscore() const { return newHighscore_; }
    kol::TText& GetScoreText() const { return *score_; }
    kol::TPanel& GetHighscoresPanel() const { return *highscores_; }

    // The place a score would take among the records: one more than the
    // records that scored as much or more.
    static int32_t FindPlace(int64_t score, const std::vector<TournamentScoreRecord>& records);

private:
    void ShowNewHighscore(bool shown) const;

    kol::RefCounterPtr<kol::TPanel> highscores_;
    kol::RefCounterPtr<kol::TText> score_;
    // Each may be missing.
    kol::RefCounterPtr<kol::TPackedImage> backgroundElements_;
    kol::RefCounterPtr<kol::TSpriteAni> newHighscoreAnimation_;
    kol::RefCounterPtr<kol::TParticleEmitter> newHighscoreEffect_;
    int32_t place_ = 0;
    bool newHighscore_ = false;
};

}  // namespace Ombrion
