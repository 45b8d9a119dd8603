#include "game/modes/TournamentEndPopup.h"

#include <algorithm>
#include <utility>

#include "engine/core/resources/TextFormatting.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/ScreenObjects.h"

namespace Ombrion {

namespace {

constexpr const char* kNewHighscore = "NewHighscore";

template <typename T>
kol::RefCounterPtr<T> FindOptional(const kol::TObjectList& list, const std::string& id) {
    kol::RefCounterPtr<T> object;
    list.FindObject(id, object);
    return object;
}

}  // namespace

TournamentEndPopup::TournamentEndPopup(const kol::RefCounterPtr<kol::GameContext>& context,
                                       kol::ProgressInfo progress)
    : TModalScreen(context, kol::ScreenDescription::Find(kLayoutPath, kol::ScreenKind::Popup, nullptr),
                   std::move(progress)),
      highscores_(kol::FindRequiredObject<kol::TPanel>(GetObjects(), "Highscores")),
      score_(kol::FindRequiredObject<kol::TText>(GetObjects(), "Score")),
      backgroundElements_(FindOptional<kol::TPackedImage>(GetObjects(), "BackgroundElements")),
      newHighscoreAnimation_(FindOptional<kol::TSpriteAni>(GetObjects(), kNewHighscore)),
      newHighscoreEffect_(FindOptional<kol::TParticleEmitter>(GetObjects(), kNewHighscore)) {
    if (backgroundElements_) {
        highscores_->SetParentLink(backgroundElements_.Get());
    }
}

TournamentEndPopup::~TournamentEndPopup() = default;

int32_t TournamentEndPopup::FindPlace(int64_t score, const std::vector<TournamentScoreRecord>& records) {
    const auto above =
        std::count_if(records.begin(), records.end(),
                      [score](const TournamentScoreRecord& record) { return record.score >= score; });
    return static_cast<int32_t>(above) + 1;
}

void TournamentEndPopup::Prepare(const GameStateTournament& tournament) {
    const int64_t score = tournament.GetScore();
    score_->ShowText(kol::FormatPoints(score));
    place_ = FindPlace(score, tournament.GetBestScores());
    newHighscore_ = place_ == 1 && score > 0;
    ShowNewHighscore(newHighscore_);
}

void TournamentEndPopup::ShowNewHighscore(bool shown) const {
    for (kol::TObject* object : {static_cast<kol::TObject*>(newHighscoreAnimation_.Get()),
                                 static_cast<kol::TObject*>(newHighscoreEffect_.Get())}) {
        if (object != nullptr) {
            object->SetEnabled(shown);
            object->Reset();
        }
    }
}

}  // namespace Ombrion
