/*
 * Decides when each how-to-play popup of one board appears and records each shown id in the game
 * state. The constructor subscribes the controller to the match logic directly and to the board's
 * screen events through a forwarder, so both streams end in the Offer and Show methods. Update
 * runs a fixed chain every frame: offers queued during a press, then the bonus-symbol check, then
 * the countdown, then tiles, then chains. The showing_ flag keeps popups from nesting, and timer_
 * is shared: the guarded, first-move and resource-panel popups refill it, which delays the next
 * timed one.
 */
#include "game/modes/TutorialController.h"

#include <limits>
#include <memory>
#include <utility>

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "game/modes/TutorialCellTests.h"
#include "game/rules/Field.h"
#include "game/state/TutorialIds.h"

namespace Ombrion {

namespace {

// Hands the board's screen events to the controller.
class BoardEventForwarder : public MatchScreenEventSink {
public:
    explicit BoardEventForwarder(TutorialController& controller) : controller_(controller) {}

    void OnFieldAppeared(MatchResourceScreen& /*sender*/) override { controller_.OnFieldAppeared(); }
    void OnCellSelected(MatchResourceScreen& /*sender*/, const CellPosition& cell) override {
        controller_.OnCellSelected(cell);
    }
    void OnSelectionCleared(MatchResourceScreen& /*sender*/, const CellPosition& clicked) override {
        controller_.OnSelectionCleared(clicked);
    }
    void OnJokerShown(CellDrawer& /*sender*/, const JokerShown& joker) override {
        controller_.OnJokerShown(joker);
    }
    void OnLastTileShown(CellDrawer& /*sender*/, const CellPosition& cell) override {
        controller_.OnLastTileShown(cell);
    }
    // Forwarded as OnPlayMinute, which may offer the resource-targets popup.
    void OnTutorialEvent8(MatchResourceScreen& /*sender*/) override { controller_.OnPlayMinute(); }

private:
    TutorialController& controller_;
};

// Marks a popup as open for as long as it shows, however the showing ends.
class ShowingMark {
public:
    explicit ShowingMark(bool& showing) : showing_(showing) { showing_ = true; }
    ShowingMark(const ShowingMark&) = delete;
    ShowingMark& operator=(const ShowingMark&) = delete;
    ~ShowingMark() { showing_ = false; }

private:
    bool& showing_;
};

// Cell (2, 5) gives (2.5, 5.5), the middle of the cell in cell units.
kol::FloatPoint CentreOf(const CellPosition& cell) {
    return {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f};
}

}  // namespace

// Each key missing from the node keeps the struct's default: a 20-second delay and level 1.
TutorialSettings TutorialSettings::Read() {
    const kol::RefCounterPtr<kol::SettingsNode> node = kol::GetSettings("project/Game/Tutorial");
    TutorialSettings settings;
    settings.timeDelay = node->GetFloat("TimeDelay", settings.timeDelay);
    settings.resourceTutorialLevel = node->GetInt("Match3TutorialLevel", settings.resourceTutorialLevel);
    return settings;
}

// restartRequest_ starts true when the tutorial is disabled at construction, so AdvanceTimer
// refills the countdown once it is enabled; timer_ starts at the full delay.
TutorialController::TutorialController(const kol::RefCounterPtr<MatchLogic>& logic,
                                       kol::EventSourceT<MatchScreenEventSink>& boardEvents,
                                       const kol::RefCounterPtr<GameState>& gameState, TutorialScreen& screen,
                                       const TutorialSettings& settings)
    : logic_(logic),
      gameState_(gameState),
      screen_(screen),
      settings_(settings),
      restartRequest_(gameState->IsTutorialDisabled()),
      timer_(settings.timeDelay) {
    // The cast picks the MatchLogicEventSink base as the receiver of the logic's events.
    logicSubscription_ = kol::EventSubscription(*logic_, static_cast<MatchLogicEventSink*>(this));
    // The forwarder keeps only a reference to this controller and is passed by unique_ptr into a
    // member subscription.
    boardSubscription_ = kol::EventSubscription(boardEvents, std::make_unique<BoardEventForwarder>(*this));
}

TutorialController::~TutorialController() = default;

void TutorialController::Update(float dt) {
    // The countdown pauses too while a popup shows, a tool is dragged or the player presses.
    if (showing_ || gameState_->IsToolDragged() || screen_.IsPlayerPressing()) {
        return;
    }
    // A frame that replays queued offers or shows the bonus popup does not move the timer.
    if (OfferWaiting() || CheckEnergy()) {
        return;
    }
    AdvanceTimer(dt);
    // Tiles and chains wait for the countdown to reach zero.
    if (timer_ > 0.0f) {
        return;
    }
    // Chains are checked only when no unexplained tile count is on the board.
    if (CheckTiles()) {
        return;
    }
    CheckChains();
}

bool TutorialController::IsMinigame() const {
    return GetField().IsMinigame();
}

// Update replays the queue only when no press is on, so a replayed offer does not queue itself
// again; repeated calls during one press can queue the same offer twice.
bool TutorialController::WaitForPressEnd(std::function<void()> offer) {
    if (!screen_.IsPlayerPressing()) {
        return false;
    }
    waiting_.push_back(std::move(offer));
    return true;
}

// Each offer checks its guards again: an id may have been shown meanwhile.
bool TutorialController::OfferWaiting() {
    if (waiting_.empty()) {
        return false;
    }
    // Moving the queue out and clearing it leaves waiting_ empty, so anything queued during the
    // replay waits for the next frame instead of joining this loop.
    const std::vector<std::function<void()>> offers = std::move(waiting_);
    waiting_.clear();
    for (const std::function<void()>& offer : offers) {
        offer();
    }
    return true;
}

bool TutorialController::CheckEnergy() {
    // Only from the second level (index 1), after more than kEnergyDelay seconds of the level, and
    // once per player; exactly 5.0 seconds is still too early.
    if (screen_.GetLevelIndex() < 1 || screen_.GetLevelElapsedTime() <= kEnergyDelay ||
        gameState_->IsTutorialShown(kEnergyTutorial)) {
        return false;
    }
    const Cell* bonus = GetField().FindFirstCell(CellTestTutorialBonus());
    return bonus != nullptr && ShowGuarded(kEnergyTutorial, bonus->GetPosition());
}

void TutorialController::AdvanceTimer(float dt) {
    // Refills instead of counting down on that one frame, then clears the request.
    if (restartRequest_ && !gameState_->IsTutorialDisabled()) {
        timer_ = settings_.timeDelay;
        restartRequest_ = false;
        return;
    }
    // Not clamped: the timer goes below zero and stays there until a popup refills it.
    timer_ -= dt;
}

// The first layer count that is still unexplained and present on the board
// decides; the check then ends whether or not a popup could show.
bool TutorialController::CheckTiles() {
    // Example: with the one-layer id shown and a two-layer cell present, the two-layer id is
    // offered and higher counts wait for a later frame.
    for (int32_t layers = 1; layers <= kMaxExplainedTileLayers; ++layers) {
        if (gameState_->IsTutorialShown(GetTileTutorialId(layers))) {
            continue;
        }
        const Cell* cell = GetField().FindFirstCell(CellTestTutorialTile(layers));
        if (cell != nullptr) {
            OfferTile(cell->tile, cell->GetPosition());
            return true;
        }
    }
    return false;
}

bool TutorialController::CheckChains() {
    // Same scan over chain counts; Update ignores its answer because nothing follows it.
    for (int32_t chains = 1; chains <= kMaxExplainedChains; ++chains) {
        if (gameState_->IsTutorialShown(GetChainTutorialId(chains))) {
            continue;
        }
        const Cell* cell = GetField().FindFirstCell(CellTestTutorialChain(chains));
        if (cell != nullptr) {
            OfferChain(cell->lock, cell->GetPosition());
            return true;
        }
    }
    return false;
}

// Guards in order: no popup open, not freeplay, not a minigame, id unseen, first move done, at
// least kMinPause since the countdown was refilled, no press. Only the press queues the offer; the
// rest drop it. Example: timeDelay 20 and timer_ 19.5 give 0.5 seconds, below 1, so the offer is
// dropped.
bool TutorialController::ShowGuarded(const std::string& id, const CellPosition& cell) {
    if (showing_ || screen_.IsFreeplay() || IsMinigame() || gameState_->IsTutorialShown(id) ||
        !gameState_->IsTutorialShown(kFirstMoveDoneTutorial) || settings_.timeDelay - timer_ < kMinPause ||
        WaitForPressEnd([this, id, cell] { ShowGuarded(id, cell); })) {
        return false;
    }
    {
        const ShowingMark mark(showing_);
        // Only the one-layer tile id passes true.
        screen_.ShowTutorialAtCell(id, CentreOf(cell), id == GetTileTutorialId(1));
    }
    // Marked after the show call returns; the refill makes the next timed popup wait a full
    // timeDelay.
    gameState_->MarkTutorialShown(id);
    timer_ = settings_.timeDelay;
    return true;
}

// Used for jokers and the building stone: no freeplay, minigame, first-move or pause guard, and
// the countdown is left as it is.
void TutorialController::ShowAtOnce(const std::string& id, const CellPosition& cell) {
    if (showing_ || gameState_->IsTutorialShown(id) ||
        WaitForPressEnd([this, id, cell] { ShowAtOnce(id, cell); })) {
        return;
    }
    {
        const ShowingMark mark(showing_);
        screen_.ShowTutorialAtCell(id, CentreOf(cell), false);
    }
    gameState_->MarkTutorialShown(id);
}

// A minigame board offers only the minigame id; a normal board whose first-move hint was shown
// gets nothing here.
void TutorialController::OnFieldAppeared() {
    if (!gameState_->IsTutorialShown(kFirstMoveTutorial) && !IsMinigame()) {
        OfferFirstMoveHint();
        return;
    }
    if (IsMinigame()) {
        OfferResourcePanelTutorial(kMinigameTutorial);
    }
}

void TutorialController::OfferFirstMoveHint() {
    // Does not check whether the hint was shown; OnFieldAppeared checks that before calling.
    if (screen_.IsFreeplay() || showing_ || WaitForPressEnd([this] { OfferFirstMoveHint(); })) {
        return;
    }
    CellPosition from;
    CellPosition to;
    // With no possible move nothing is marked, so the next appearing board tries again.
    if (!logic_->FindPossibleMove(from, to)) {
        return;
    }
    // Midpoint of the two cells' centres: from (2, 3) to (3, 3) gives (6 × 0.5, 7 × 0.5) = (3.0,
    // 3.5).
    const kol::FloatPoint centre{static_cast<float>(from.x + to.x + 1) * 0.5f,
                                 static_cast<float>(from.y + to.y + 1) * 0.5f};
    {
        const ShowingMark mark(showing_);
        screen_.ShowFirstMoveHint(kFirstMoveTutorial, centre);
    }
    // Marking the done id too opens ShowGuarded's first-move guard from now on.
    gameState_->MarkTutorialShown(kFirstMoveTutorial);
    gameState_->MarkTutorialShown(kFirstMoveDoneTutorial);
    timer_ = settings_.timeDelay;
}

void TutorialController::OfferResourcePanelTutorial(const std::string& id) {
    // On a minigame board only the minigame id passes.
    if (showing_ || screen_.IsFreeplay() || gameState_->IsTutorialShown(id) ||
        (IsMinigame() && id != kMinigameTutorial) ||
        WaitForPressEnd([this, id] { OfferResourcePanelTutorial(id); })) {
        return;
    }
    // Marked before the show call, unlike ShowGuarded, so the id already counts as shown while its
    // popup is open.
    gameState_->MarkTutorialShown(id);
    {
        const ShowingMark mark(showing_);
        screen_.ShowTutorialAtResourcePanel(id, id == kResourceTargetsTutorial);
    }
    timer_ = settings_.timeDelay;
}

void TutorialController::OfferResourceTargets() {
    // The setting counts levels from one: with the default 1, level index 0 offers it.
    if (settings_.resourceTutorialLevel != screen_.GetLevelIndex() + 1) {
        return;
    }
    OfferResourcePanelTutorial(kResourceTargetsTutorial);
}

bool TutorialController::OfferTile(int32_t layers, const CellPosition& cell) {
    // Counts outside 1 to kMaxExplainedTileLayers have no id; OnTileHit can pass one past the
    // last, which ends here.
    if (layers < 1 || layers > kMaxExplainedTileLayers) {
        return false;
    }
    return ShowGuarded(GetTileTutorialId(layers), cell);
}

bool TutorialController::OfferChain(int32_t chains, const CellPosition& cell) {
    if (chains < 1 || chains > kMaxExplainedChains) {
        return false;
    }
    return ShowGuarded(GetChainTutorialId(chains), cell);
}

// A position outside the field gives null and no offer; a lock of 0 fails OfferChain's range
// check.
bool TutorialController::OfferChainedCell(const CellPosition& cell) {
    const Cell* target = GetField().GetCellAt(cell);
    return target != nullptr && OfferChain(target->lock, cell);
}

void TutorialController::OnCellSelected(const CellPosition& cell) {
    const Cell* target = GetField().GetCellAt(cell);
    // Only selecting a bonus symbol offers the chain tutorial of its cell.
    if (target != nullptr && IsBonusSymbol(target->symbol)) {
        OfferChainedCell(cell);
    }
}

void TutorialController::OnSelectionCleared(const CellPosition& cell) {
    OfferChainedCell(cell);
}

void TutorialController::OnJokerShown(const JokerShown& joker) {
    if (!IsJoker(joker.symbol)) {
        return;
    }
    // Jokers are numbered from JokerM4: JokerM4 maps to id 1, the next symbol code to 2.
    ShowAtOnce(GetJokerTutorialId(joker.symbol - Symbol::JokerM4 + 1), joker.cell);
}

void TutorialController::OnLastTileShown(const CellPosition& cell) {
    ShowAtOnce(kBuildingStoneTutorial, cell);
}

void TutorialController::OnPlayMinute() {
    OfferResourceTargets();
}

// Only real cells inside the field count.
void TutorialController::OnTileHit(MatchLogic& /*logic*/, const CellPosition& position) {
    const Cell* cell = GetField().GetCellAt(position);
    if (cell == nullptr || !cell->IsReal()) {
        return;
    }
    // With tile 0 the clear is counted before the check below, so from a count of 0 the fourth
    // clear (count 4, kTileClearsBeforeTutorial) is the first to offer the one-layer id; tile 1
    // offers the two-layer id at once.
    if (cell->tile == 0) {
        CountTileClear();
    }
    if (cell->tile > 0 || ReadTileClearCount() >= kTileClearsBeforeTutorial) {
        OfferTile(cell->tile + 1, position);
    }
    // Three or fewer tiles left offers the resource targets beside the minute-of-play event.
    if (GetField().CountRemainingTiles() <= 3) {
        OfferResourceTargets();
    }
}

// The count of fully cleared tiles over the player's whole history, kept in
// the saved properties; unreadable text counts as none.
int32_t TutorialController::ReadTileClearCount() const {
    return kol::ParseStrictNumber<int32_t>(gameState_->GetProperty(kTileClearCountProperty)).value_or(0);
}

void TutorialController::CountTileClear() {
    const int32_t count = ReadTileClearCount();
    // At the largest int32_t the count stays put, so count + 1 cannot overflow.
    if (count == std::numeric_limits<int32_t>::max()) {
        return;
    }
    gameState_->SetProperty(kTileClearCountProperty, std::to_string(count + 1));
}

void TutorialController::OnChainHit(MatchLogic& /*logic*/, const CellPosition& position) {
    const Cell* cell = GetField().GetCellAt(position);
    if (cell == nullptr || !cell->IsReal()) {
        return;
    }
    // Offers the id for lock + 1: a lock of 0 here offers the one-chain id.
    OfferChain(cell->lock + 1, position);
}

void TutorialController::OnSwapRefused(MatchLogic& /*logic*/, const CellPositionPair& swap) {
    // The from-cell is tried first; the to-cell only when from gave no popup, queued offers
    // included.
    if (OfferChainedCell(swap.from)) {
        return;
    }
    OfferChainedCell(swap.to);
}

}  // namespace Ombrion
