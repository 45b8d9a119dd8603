#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TControlEventSinks.h"
#include "engine/ui/TPanel.h"
#include "game/modes/HighscoresDrawer.h"
#include "game/state/GameState.h"
#include "game/ui/PositionBinding.h"

namespace Ombrion {

// Binds a "Highscores" panel to a highscore source: its lines are drawn by a
// highscores drawer, and its optional check box "Scope" switches between the
// source's scopes (checked: scope 0). A source without scopes hides the check
// box and lets the "Entries" panel take its place. Five lines are shown, four
// with a source that has scopes.
class HighscoresPanelController : public kol::RefCounter, public kol::TControlListEventSink {
public:
    static constexpr int32_t kLineCount = 5;
    static constexpr int32_t kLineCountWithScopes = 4;

    // Over a new source and the tournament's current score. Throws the
    // engine's object-not-found error without "Entries" or one of the line
    // templates.
    HighscoresPanelController(const kol::RefCounterPtr<GameState>& state,
                              const kol::RefCounterPtr<kol::TPanel>& panel);
    // Over the table the other controller shows (the end of a run shows the
    // screen's table again).
    HighscoresPanelController(const HighscoresPanelController& shared,
                              const kol::RefCounterPtr<kol::TPanel>& panel);
    ~HighscoresPanelController() override;
    HighscoresPanelController(const HighscoresPanelController&) = delete;
    HighscoresPanelController& operator=(const HighscoresPanelController&) = delete;

    void Update(float dt) const { drawer_->Update(dt); }
    // The score text of the player's line; null while there is none.
    kol::RefCounterPtr<PositionBinding> GetPositionBinding() const;
    HighscoresDrawer& GetDrawer() const { return *drawer_; }

    void OnCheckBoxChanged(kol::TControl& checkBox) override;

private:
    void BindScope();

    kol::RefCounterPtr<GameState> state_;
    kol::RefCounterPtr<kol::TPanel> panel_;
    kol::RefCounterPtr<kol::TCheckBox> scope_;
    kol::RefCounterPtr<HighscoresDrawer> drawer_;
    kol::EventSubscription scopeSubscription_;
};

}  // namespace Ombrion
