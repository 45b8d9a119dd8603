#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/modes/TutorialScreen.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The tutorial's pace, from "project/Game/Tutorial".
struct TutorialSettings {
    // Seconds between two timed tutorials ("TimeDelay").
    float timeDelay = 20.0f;
    // The level number (index + 1) that explains the resource targets ("Match3TutorialLevel").
    int32_t resourceTutorialLevel = 1;

    static TutorialSettings Read();
};

// Shows the how-to-play popups of one board, each at most once per player, when
// the board first shows what it explains: the first move, tiles, chains, bonus
// symbols, jokers, the building stone, the resource targets and the minigame.
// The shown ids are kept in the game state. The level screen makes one
// controller per board, hands it the board's events and updates it every frame.
// A popup never opens while the player presses or drags: what comes meanwhile
// waits for the press to end.
class TutorialController : public kol::RefCounter, public MatchLogicEventSink {
public:
    // The game-state property that counts the tiles the player has cleared fully.
    static constexpr const char* kTileClearCountProperty = "Tile1RemoveCount";
    // Cleared tiles before the last-layer tutorial shows.
    static constexpr int32_t kTileClearsBeforeTutorial = 4;
    // Play seconds of a level before the bonus symbol is explained.
    static constexpr float kEnergyDelay = 5.0f;
    // Seconds after a timed tutorial before a cell tutorial may show.
    static constexpr float kMinPause = 1.0f;

    // Listens to the board's match logic and, through a forwarder, to the
    // board's screen events.
    TutorialController(const kol::RefCounterPtr<MatchLogic>& logic,
                       kol::EventSourceT<MatchScreenEventSink>& boardEvents,
                       const kol::RefCounterPtr<GameState>& gameState, TutorialScreen& screen,
                       const TutorialSettings& settings);
    ~TutorialController() override;

    // The popups that waited for a press to end, else the timed check;
    // nothing while a popup shows, a tool is dragged or the player presses.
    void Update(float dt);

    // The board's screen events.
    void OnFieldAppeared();
    void OnCellSelected(const CellPosition& cell);
    void OnSelectionCleared(const CellPosition& cell);
    void OnJokerShown(const JokerShown& joker);
    void OnLastTileShown(const CellPosition& cell);
    // A minute of play on the board.
    void OnPlayMinute();

    // The match logic's events.
    void OnTileHit(MatchLogic& logic, const CellPosition& position) override;
    void OnChainHit(MatchLogic& logic, const CellPosition& position) override;
    void OnSwapRefused(MatchLogic& logic, const CellPositionPair& swap) override;

    bool IsShowing() const { return showing_; }
    float GetTimer() const { return timer_; }

private:
    bool IsMinigame() const;
    // Keeps the offer for the end of the player's press; true when one goes on.
    bool WaitForPressEnd(std::function<void()> offer);
    // Makes the offers that waited, in their order; true when there were any.
    bool OfferWaiting();
    Field& GetField() const { return logic_->GetField(); }

    // Stages of the timed check; each answers whether a popup was shown.
    bool CheckEnergy();
    void AdvanceTimer(float dt);
    bool CheckTiles();
    bool CheckChains();

    // Shows the id at the cell unless a guard holds; resets the timer after.
    bool ShowGuarded(const std::string& id, const CellPosition& cell);
    // Shows the id at the cell unless a popup is open or the id was shown.
    void ShowAtOnce(const std::string& id, const CellPosition& cell);
    void OfferFirstMoveHint();
    void OfferResourcePanelTutorial(const std::string& id);
    void OfferResourceTargets();
    // The tutorials of a tile or chain count at a cell; nothing for a count without a tutorial.
    bool OfferTile(int32_t layers, const CellPosition& cell);
    bool OfferChain(int32_t chains, const CellPosition& cell);
    // The chain tutorial of a chained cell inside the field.
    bool OfferChainedCell(const CellPosition& cell);
    int32_t ReadTileClearCount() const;
    void CountTileClear();

    kol::RefCounterPtr<MatchLogic> logic_;
    kol::RefCounterPtr<GameState> gameState_;
    TutorialScreen& screen_;
    TutorialSettings settings_;
    bool showing_ = false;
    bool restartRequest_;
    float timer_;
    std::vector<std::function<void()>> waiting_;
    kol::EventSubscription logicSubscription_;
    kol::EventSubscription boardSubscription_;
};

}  // namespace Ombrion
