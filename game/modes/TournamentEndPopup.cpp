/*
 * Shows the end of a tournament run as a modal popup built from its layout. Prepare must come
 * before it is shown: it keeps the game state, writes the run's score, and builds a fresh
 * highscores controller over the screen's panel. It also decides from the table's first entry
 * whether the run is a new best. Update then feeds the live score to that table each frame and
 * advances the controller before the base screen updates. The optional new-highscore animation and
 * effect are switched on or off and restarted together.
 */
#include "game/modes/TournamentEndPopup.h"

#include <utility>

#include "engine/core/resources/TextFormatting.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "game/modes/HighscoresTable.h"
#include "game/state/GameStateTournament.h"

namespace Ombrion {

namespace {

constexpr const char* kNewHighscore = "NewHighscore";

}  // namespace

TournamentEndPopup::TournamentEndPopup(const kol::RefCounterPtr<kol::GameContext>& context,
                                       kol::ProgressInfo progress)
    : TModalScreen(context, kol::ScreenDescription::Find(kLayoutPath, kol::ScreenKind::Popup, nullptr),
                   std::move(progress)),
      highscores_(kol::FindRequiredObject<kol::TPanel>(GetObjects(), "Highscores")),
      score_(kol::FindRequiredObject<kol::TText>(GetObjects(), "Score")),
      backgroundElements_(kol::FindOptionalObject<kol::TPackedImage>(GetObjects(), "BackgroundElements")),
      newHighscoreAnimation_(kol::FindOptionalObject<kol::TSpriteAni>(GetObjects(), kNewHighscore)),
      newHighscoreEffect_(kol::FindOptionalObject<kol::TParticleEmitter>(GetObjects(), kNewHighscore)) {
    // Parenting the highscores panel to the optional background elements makes it follow their
    // placement.
    if (backgroundElements_) {
        highscores_->SetParentLink(backgroundElements_.Get());
    }
}

TournamentEndPopup::~TournamentEndPopup() = default;

void TournamentEndPopup::Prepare(const HighscoresPanelController& screenPanel,
                                 const kol::RefCounterPtr<GameState>& state) {
    state_ = state;
    const int64_t score = state_->GetTournament().GetScore();
    score_->ShowText(kol::FormatPoints(score));
    // The previous run's controller is released before the new one is made over the same panel.
    controller_.Reset();
    controller_ = kol::MakeRef<HighscoresPanelController>(screenPanel, highscores_);
    // The lines take the room that a scope switch would have under them.
    if (controller_->GetDrawer().GetTable()->GetSource()->SupportsScopes()) {
        const auto entries =
            kol::FindRequiredObjectRecursive<kol::TPanel>(highscores_->GetChildList(), "Entries");
        entries->GetPanelGraphic().GetPlacement().translations[0].y = 0.0f;
    }
    const HighscoresEntry first = controller_->GetDrawer().GetTable()->GetEntry(0);
    // The run is a new best only if entry 0 is the current line, has rank 1 and the score is above
    // 0; a run that scored 0 at rank 1 does not count.
    newHighscore_ = (first.flags & HighscoresEntry::kCurrentLine) != 0 && first.rank == 1 && score > 0;
    ShowNewHighscore(newHighscore_);
}

void TournamentEndPopup::Update() {
    if (controller_) {
        // The score is pushed before the controller advances, so this frame's lines use it.
        controller_->GetDrawer().GetTable()->SetCurrentScore(state_->GetTournament().GetScore());
        controller_->Update(GetClock().delta);
    }
    TModalScreen::Update();
}

void TournamentEndPopup::ShowNewHighscore(bool shown) const {
    for (kol::TObject* object : {static_cast<kol::TObject*>(newHighscoreAnimation_.Get()),
                                 static_cast<kol::TObject*>(newHighscoreEffect_.Get())}) {
        if (object != nullptr) {
            object->SetEnabled(shown);
            // Resetting restarts the object, and a false call hides whatever a previous run left
            // shown.
            object->Reset();
        }
    }
}

}  // namespace Ombrion
