/*
 * Connects a highscores panel to a table of scores. The first constructor creates a source and a
 * drawer over a new table for the tournament's current score. The second builds its drawer over
 * another controller's table, so both panels show the same entries. The optional "Scope" check box
 * mirrors the source's scope, and toggling it asks the source for the other scope.
 */
#include "game/modes/HighscoresPanelController.h"

#include "engine/stdscreens/ScreenObjects.h"
#include "game/state/GameStateTournament.h"
#include "game/ui/PositionBindingTObject.h"

namespace Ombrion {

namespace {

constexpr const char* kScope = "Scope";
// The translation of "Entries" that the hidden check box's room is taken from.
constexpr int kEntriesTranslation = 0;

int32_t GetLineCount(const HighscoresSource& source) {
    return source.SupportsScopes() ? HighscoresPanelController::kLineCountWithScopes
                                   : HighscoresPanelController::kLineCount;
}

}  // namespace

HighscoresPanelController::HighscoresPanelController(const kol::RefCounterPtr<GameState>& state,
                                                     const kol::RefCounterPtr<kol::TPanel>& panel)
    : state_(state),
      panel_(panel),
      scope_(kol::FindOptionalObjectRecursive<kol::TCheckBox>(panel->GetChildList(), kScope)) {
    const kol::RefCounterPtr<HighscoresSource> source = CreateHighscoresSource(state_);
    drawer_ = kol::MakeRef<HighscoresDrawer>(panel_, source, GetLineCount(*source),
                                             state_->GetTournament().GetScore());
    BindScope();
}

// No new source or table is made: the drawer shares the other controller's table, and with it the
// source, the line count and the current score.
HighscoresPanelController::HighscoresPanelController(const HighscoresPanelController& shared,
                                                     const kol::RefCounterPtr<kol::TPanel>& panel)
    : kol::RefCounter(),
      kol::TControlListEventSink(),
      state_(shared.state_),
      panel_(panel),
      scope_(kol::FindOptionalObjectRecursive<kol::TCheckBox>(panel->GetChildList(), kScope)),
      drawer_(kol::MakeRef<HighscoresDrawer>(panel_, shared.drawer_->GetTable())) {
    BindScope();
}

HighscoresPanelController::~HighscoresPanelController() = default;

void HighscoresPanelController::BindScope() {
    if (!scope_) {
        return;
    }
    const HighscoresSource& source = *drawer_->GetTable()->GetSource();
    if (!source.SupportsScopes()) {
        scope_->SetEnabled(false);
        const auto entries = kol::FindRequiredObjectRecursive<kol::TPanel>(panel_->GetChildList(), "Entries");
        // Without scopes the check box is disabled and the vertical part of the "Entries"
        // translation is set to zero, so the lines take the room the check box held.
        entries->GetPanelGraphic().GetPlacement().translations[kEntriesTranslation].y = 0.0f;
    }
    // The box is checked only for the default scope 0.
    scope_->SetChecked(source.GetScope() == HighscoresSource::kDefaultScope);
    scopeSubscription_ = scope_->SubscribeControlEvents(*this);
}

kol::RefCounterPtr<PositionBinding> HighscoresPanelController::GetPositionBinding() const {
    // The binding follows the score text of the player's current line.
    const HighscoresLineDrawer* line = drawer_->GetPlayerLine();
    if (line == nullptr) {
        return nullptr;
    }
    return kol::MakeRef<PositionBindingTObject>(line->GetScoreText());
}

void HighscoresPanelController::OnCheckBoxChanged(kol::TControl& checkBox) {
    if (checkBox.GetId() != kScope || !scope_) {
        return;
    }
    HighscoresSource& source = *drawer_->GetTable()->GetSource();
    // Checked asks for scope 0 and unchecked for scope 1, keeping the current period. The source
    // answers with OnHighscoresReset, and the table then starts over.
    source.Request(scope_->IsChecked() ? 0 : 1, source.GetPeriod());
}

}  // namespace Ombrion
