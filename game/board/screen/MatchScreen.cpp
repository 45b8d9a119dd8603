/*
 * Puts one level's match logic on screen through a field drawer of cell drawers. The constructor
 * draws the current board: tiles and borders ring by ring from the centre, then balls, blocks and
 * chains. It then starts the styler's build-up animation, creates the controllers and subscribes
 * to the logic and to the screen's own match screen events. From then on, each logic event adds or
 * prods cell drawers: new, moving, destroyed and swapped balls, hit tiles and chains, and
 * collected blocks. When a styler animation finishes, OnFieldAnimationDone turns its kind into the
 * screen-level appeared, solved or lost events. Each frame Update advances the logic, the drawers,
 * the controllers, the emitter, the flying texts and the tooltip; Render and DrawUpper draw the
 * lower and upper layers under the world projection.
 */
#include "game/board/screen/MatchScreen.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/ui/TFlyingText.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerBallTrail.h"
#include "game/board/cells/CellDrawerBlock.h"
#include "game/board/cells/CellDrawerBorder.h"
#include "game/board/cells/CellDrawerChain.h"
#include "game/board/cells/CellDrawerCrystalTwinkle.h"
#include "game/board/cells/CellDrawerDestroyBall.h"
#include "game/board/cells/CellDrawerJokerRun.h"
#include "game/board/cells/CellDrawerLastTile.h"
#include "game/board/cells/CellDrawerMinigameMarker.h"
#include "game/board/cells/CellDrawerMoveBall.h"
#include "game/board/cells/CellDrawerMoveLastTile.h"
#include "game/board/cells/CellDrawerNewBall.h"
#include "game/board/cells/CellDrawerParticleEffect.h"
#include "game/board/cells/CellDrawerRandomGlow.h"
#include "game/board/cells/CellDrawerSwapBalls.h"
#include "game/board/cells/CellDrawerSymbol.h"
#include "game/board/cells/CellDrawerTile.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/FindCellDrawerAt.h"
#include "game/board/screen/MatchScreenHelpController.h"
#include "game/board/screen/MatchScreenSelectController.h"
#include "game/board/screen/MatchScreenSoundController.h"
#include "game/ui/ProjectText.h"

namespace Ombrion {

namespace {

// Layer shared by the styler's animations and frames, particle effects, minigame ball trails and
// destroy animations.
constexpr int kEffectLayer = 7;
// Description of the tooltip whose text HasTooltipAt and GetTooltipText supply.
constexpr const char* kTooltipPath = "project/Tooltips/TooltipGame";

// The crystal of a minigame board.
constexpr SymbolCode kMinigameSymbol = 400;

// The symbols that carry their idle particle effect while they lie on the board.
bool IsGlowingSymbol(SymbolCode symbol) {
    // Used both when a symbol appears during play and, for balls lying there from the start, once
    // the board has finished appearing.
    return symbol == kMinigameSymbol || symbol == Symbol::JokerM4 || symbol == Symbol::JokerM5;
}

// A position with no cell gets nothing, which lets the ring walk run past the field's edges. A
// cell that is not real gets a border drawer, given its tile value negated. A real cell gets a
// tile drawer for its tile.
void AddTileOrBorder(const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& position,
                     const std::shared_ptr<PlacedBorderPieces>& placedBorders) {
    const Cell* cell = context->GetField().GetCellAt(position);
    if (cell == nullptr) {
        return;
    }
    FieldDrawer& drawer = context->GetFieldDrawer();
    if (!cell->IsReal()) {
        // Every border drawer gets the same placedBorders record, so the pieces they place are
        // tracked across the whole board.
        drawer.Add(kol::MakeRef<CellDrawerBorder>(position, context, -cell->tile, placedBorders),
                   FieldDrawer::kBorderLayer);
        return;
    }
    drawer.Add(kol::MakeRef<CellDrawerTile>(position, context, cell->tile), CellDrawerTile::kFieldLayer);
}

}  // namespace

MatchScreen::MatchScreen(const kol::RefCounterPtr<MatchLogic>& logic,
                         const kol::RefCounterPtr<kol::GameContext>& context, kol::ProgressInfo progress,
                         MatchScreenStyler& styler)
    : MatchResourceScreen(context, kDescriptionPath, progress),
      logic_(logic),
      styler_(styler),
      fieldDrawer_(kol::MakeRef<FieldDrawer>()),
      drawContext_(kol::MakeRef<FieldDrawContext>(*this, *fieldDrawer_, logic_)) {
    // The board's drawers are all added before the build-up animation starts on the same field
    // drawer, and the controllers come after that.
    BuildTilesAndBorders();
    BuildSymbolsAndChains();
    StartFieldAnimation(kFieldAppear);
    CreateControllers();
    // The subscriptions come last, so the logic's events and the screen's own sink methods only
    // reach this screen once the board and the controllers exist.
    logicSubscription_ = kol::EventSubscription(*logic_, static_cast<MatchLogicEventSink*>(this));
    ownSubscription_ =
        kol::EventSubscription(GetMatchScreenEvents(), static_cast<MatchScreenEventSink*>(this));
    // This screen is the tooltip's listener, answering through HasTooltipAt and GetTooltipText.
    tooltip_ = kol::MakeRef<kol::TooltipController>(kTooltipPath, *this, this);
}

MatchScreen::~MatchScreen() = default;

// Ring by ring outwards from the centre cell: the border drawers choose their
// pieces under the use limits in this order.
void MatchScreen::BuildTilesAndBorders() {
    const Field& field = logic_->GetField();
    // Tile images up to the field's highest tile level must be available before any tile drawer is
    // made.
    RequireTileImages(*this, field.GetHighestTileLevel());
    const int32_t cx = field.GetWidth() / 2;
    const int32_t cy = field.GetHeight() / 2;
    const auto placedBorders = std::make_shared<PlacedBorderPieces>();
    // One ring beyond the larger half-size. For example, a 7×5 field has cx 3, cy 2 and lastRing
    // 4, and ring 4 spans x −1..7 and y −2..6, so every cell and the positions around it are
    // visited.
    const int32_t lastRing = std::max(cx, cy) + 1;
    for (int32_t ring = 0; ring <= lastRing; ++ring) {
        for (int32_t y = cy - ring; y <= cy + ring; ++y) {
            for (int32_t x = cx - ring; x <= cx + ring; ++x) {
                // Only the outline of each square is visited, so each position is handled exactly
                // once: ring 0 is the centre cell alone, and ring 1 is its eight neighbours.
                const bool onRingEdge = std::abs(x - cx) == ring || std::abs(y - cy) == ring;
                if (onRingEdge) {
                    AddTileOrBorder(drawContext_, {x, y}, placedBorders);
                }
            }
        }
    }
}

void MatchScreen::BuildSymbolsAndChains() {
    const Field& field = logic_->GetField();
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            const CellPosition position{x, y};
            const Cell* cell = field.GetCellAt(position);
            if (cell == nullptr) {
                continue;
            }
            // Codes from FirstSymbol up are balls, and a building stone is a block; any other
            // code, such as an empty cell, gets no drawer here.
            if (cell->symbol >= Symbol::FirstSymbol) {
                fieldDrawer_->Add(kol::MakeRef<CellDrawerBall>(position, drawContext_, cell->symbol),
                                  CellDrawerSymbol::kFieldLayer);
            } else if (cell->symbol == Symbol::BuildingStone) {
                fieldDrawer_->Add(kol::MakeRef<CellDrawerBlock>(position, drawContext_),
                                  CellDrawerBlock::kFieldLayer);
            }
            // A chain is drawn in addition to whatever lies in the cell, and the drawer is given
            // the lock count.
            if (cell->lock > 0) {
                fieldDrawer_->Add(kol::MakeRef<CellDrawerChain>(position, drawContext_, cell->lock),
                                  CellDrawerChain::kFieldLayer);
            }
        }
    }
}

void MatchScreen::CreateControllers() {
    controllers_.push_back(kol::MakeRef<MatchScreenSelectController>(*this));
    controllers_.push_back(kol::MakeRef<MatchScreenHelpController>(*this));
    controllers_.push_back(kol::MakeRef<MatchScreenSoundController>(*this));
}

// A controller that answers false is done and goes.
void MatchScreen::UpdateControllers(float dt) {
    // The index only advances past a kept controller; after an erase, the next controller moves
    // into the same index and is updated in the same pass.
    for (size_t index = 0; index < controllers_.size();) {
        if (controllers_[index]->Update(dt)) {
            ++index;
        } else {
            controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
}

void MatchScreen::StartFieldAnimation(int32_t kind) {
    // The styler may return null for either drawer, and only the drawers it returns are added.
    if (const kol::RefCounterPtr<CellDrawer> animation = styler_.StartFieldAnimation(drawContext_, kind)) {
        fieldDrawer_->Add(animation, kEffectLayer);
    }
    if (const kol::RefCounterPtr<CellDrawer> frame = styler_.CreateFrameDrawer(drawContext_, kind)) {
        fieldDrawer_->Add(frame, kEffectLayer);
    }
}

void MatchScreen::OnSymbolAppeared(MatchLogic& /*logic*/, const CellPosition& position) {
    // The symbol to draw is read from the logic's field when the event arrives.
    const Cell* cell = logic_->GetField().GetCellAt(position);
    if (cell == nullptr) {
        return;
    }
    const SymbolCode symbol = cell->symbol;
    const kol::RefCounterPtr<CellDrawerBall> ball = AddNewBall(position, symbol);
    if (IsGlowingSymbol(symbol)) {
        AddParticleEffect(ball);
    }
    // On a minigame board, every new ball also gets a trail drawer that follows it.
    if (logic_->GetField().IsMinigame()) {
        fieldDrawer_->Add(kol::MakeRef<CellDrawerBallTrail>(ball, drawContext_), kEffectLayer);
    }
}

void MatchScreen::OnStoneAppeared(MatchLogic& /*logic*/, const CellPosition& position) {
    if (logic_->GetField().GetCellAt(position) == nullptr) {
        return;
    }
    // A stone always gets its particle effect, although it is not in IsGlowingSymbol's list.
    AddParticleEffect(AddNewBall(position, Symbol::Stone));
}

void MatchScreen::OnSymbolMoved(MatchLogic& /*logic*/, const CellPositionPair& move) {
    kol::RefCounterPtr<CellDrawerBall> ball;
    // The ball and any last-tile drawer at the source cell each get their own move drawer; either
    // may be absent.
    if (FindBallDrawer(*fieldDrawer_, move.from, ball)) {
        fieldDrawer_->Add(kol::MakeRef<CellDrawerMoveBall>(ball, drawContext_, move.to),
                          CellDrawerSymbol::kFieldLayer);
    }
    kol::RefCounterPtr<CellDrawerLastTile> lastTile;
    if (FindCellDrawerAt(*fieldDrawer_, move.from, lastTile)) {
        fieldDrawer_->Add(kol::MakeRef<CellDrawerMoveLastTile>(lastTile, drawContext_, move.to),
                          CellDrawerMoveLastTile::kFieldLayer);
    }
}

void MatchScreen::OnSymbolDestroyed(MatchLogic& /*logic*/, const DestroyedSymbol& destroyed) {
    kol::RefCounterPtr<CellDrawerBall> ball;
    // Without a ball drawer at the cell, nothing is added, not even a joker run.
    if (!FindBallDrawer(*fieldDrawer_, {destroyed.x, destroyed.y}, ball)) {
        return;
    }
    // With a match list, the destroy animation is sized by the count GetGroupCells returns for the
    // destroyed symbol; otherwise it counts as a single ball.
    int matchSize = 1;
    if (destroyed.match != nullptr && destroyed.match->matches != nullptr) {
        CellPositionSet group;
        matchSize = destroyed.match->matches->GetGroupCells(destroyed.symbol, group);
    }
    fieldDrawer_->Add(kol::MakeRef<CellDrawerDestroyBall>(ball, drawContext_, matchSize), kEffectLayer);
    const CellPosition cell{destroyed.x, destroyed.y};
    // A joker also sends its run along the board, in addition to its own destroy animation.
    if (destroyed.symbol == Symbol::JokerM4) {
        fieldDrawer_->Add(kol::MakeRef<CellDrawerM4JokerRun>(drawContext_, cell),
                          CellDrawerJokerRun::kFieldLayer);
    } else if (destroyed.symbol == Symbol::JokerM5) {
        fieldDrawer_->Add(kol::MakeRef<CellDrawerM5JokerRun>(drawContext_, cell),
                          CellDrawerJokerRun::kFieldLayer);
    }
}

void MatchScreen::OnSwapDone(MatchLogic& /*logic*/, const SwapResult& swap) {
    // A swap the logic accepted; OnSwapRejected passes true for one it refused.
    AddSwap(swap.from, swap.to, false);
}

void MatchScreen::OnSwapRejected(MatchLogic& /*logic*/, const CellPositionPair& swap) {
    AddSwap(swap.from, swap.to, true);
}

void MatchScreen::AddSwap(const CellPosition& from, const CellPosition& to, bool rejected) {
    const Field& field = logic_->GetField();
    // Both cells must exist. Missing ball drawers are filled by FindOrMakeBall, so the swap drawer
    // always gets two balls.
    if (field.GetCellAt(from) == nullptr || field.GetCellAt(to) == nullptr) {
        return;
    }
    fieldDrawer_->Add(
        kol::MakeRef<CellDrawerSwapBalls>(FindOrMakeBall(from), drawContext_, FindOrMakeBall(to), rejected),
        CellDrawerSymbol::kFieldLayer);
}

// The new tile goes under the old one, which fades out over it.
void MatchScreen::OnTileHit(MatchLogic& /*logic*/, const CellPosition& position) {
    const Cell* cell = logic_->GetField().GetCellAt(position);
    kol::RefCounterPtr<CellDrawerTile> hit;
    // Both the cell and a standing tile drawer at the position are needed; the new drawer takes
    // the cell's current tile.
    if (cell == nullptr || !FindStandingTile(*fieldDrawer_, position, hit)) {
        return;
    }
    fieldDrawer_->Add(kol::MakeRef<CellDrawerTile>(position, drawContext_, cell->tile),
                      CellDrawerTile::kFieldLayer);
    // The hit drawer is marked as destroying and moved to the top, so it is drawn over its
    // replacement.
    hit->SetDestroying();
    fieldDrawer_->MoveTileToTop(*hit);
}

void MatchScreen::OnChainHit(MatchLogic& /*logic*/, const CellPosition& position) {
    kol::RefCounterPtr<CellDrawerChain> chain;
    // Without a chain drawer at the cell, the hit is ignored; OnBuildingStoneCollected treats a
    // missing block the same way.
    if (FindCellDrawerAt(*fieldDrawer_, position, chain)) {
        chain->Hit();
    }
}

void MatchScreen::OnBuildingStoneCollected(MatchLogic& /*logic*/, const CellPosition& position) {
    kol::RefCounterPtr<CellDrawerBlock> block;
    if (FindCellDrawerAt(*fieldDrawer_, position, block)) {
        block->Collect();
    }
}

void MatchScreen::OnFieldAnimationDone(CellDrawer& /*sender*/, int32_t kind) {
    // Kinds other than the three field animations are ignored.
    switch (kind) {
        case kFieldAppear:
            // The appear case fires OnFieldAppeared from within OnFieldAppearedDone, together with
            // starting the idle effects.
            OnFieldAppearedDone();
            return;
        case kFieldSolvedDisappear:
            GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnFieldSolvedDisappeared, *this);
            return;
        case kFieldLostDisappear:
            GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnFieldLostDisappeared, *this);
            return;
        default:
            return;
    }
}

// The board's idle effects start, and jokers and crystals that lay on the
// board from the start glow from now on.
void MatchScreen::OnFieldAppearedDone() {
    // Listeners hear of the appearance first; the field drawer is then sorted before the idle
    // effect drawers are added.
    GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnFieldAppeared, *this);
    fieldDrawer_->Sort();
    const Field& field = logic_->GetField();
    fieldDrawer_->Add(kol::MakeRef<CellDrawerRandomGlow>(drawContext_), CellDrawerRandomGlow::kFieldLayer);
    fieldDrawer_->Add(kol::MakeRef<CellDrawerCrystalTwinkle>(drawContext_),
                      CellDrawerCrystalTwinkle::kFieldLayer);
    if (field.IsMinigame()) {
        fieldDrawer_->Add(kol::MakeRef<CellDrawerMinigameMarker>(drawContext_),
                          CellDrawerMinigameMarker::kFieldLayer);
    }
    // Only glowing cells that already have a ball drawer at this point get an effect.
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            const Cell* cell = field.GetCellAt({x, y});
            kol::RefCounterPtr<CellDrawerBall> ball;
            if (cell != nullptr && IsGlowingSymbol(cell->symbol) &&
                FindBallDrawer(*fieldDrawer_, {x, y}, ball)) {
                AddParticleEffect(ball);
            }
        }
    }
}

kol::RefCounterPtr<CellDrawerBall> MatchScreen::FindOrMakeBall(const CellPosition& position) const {
    kol::RefCounterPtr<CellDrawerBall> ball;
    if (!FindBallDrawer(*fieldDrawer_, position, ball)) {
        // The new empty ball is returned without being added to the field drawer.
        ball = kol::MakeRef<CellDrawerBall>(position, drawContext_, Symbol::Empty);
    }
    return ball;
}

kol::RefCounterPtr<CellDrawerBall> MatchScreen::AddNewBall(const CellPosition& position, SymbolCode symbol) {
    const auto ball = kol::MakeRef<CellDrawerBall>(position, drawContext_, symbol);
    // The ball goes to the front of the symbol layer, and a new-ball drawer on the same layer
    // animates it.
    fieldDrawer_->AddToFront(ball, CellDrawerSymbol::kFieldLayer);
    fieldDrawer_->Add(kol::MakeRef<CellDrawerNewBall>(ball, drawContext_), CellDrawerSymbol::kFieldLayer);
    return ball;
}

void MatchScreen::AddParticleEffect(const kol::RefCounterPtr<CellDrawerBall>& ball) {
    // The effect is tied to the ball drawer it is given, not to a cell.
    fieldDrawer_->Add(kol::MakeRef<CellDrawerParticleEffect>(drawContext_, ball), kEffectLayer);
}

void MatchScreen::StartLevelSolved(bool playEmitter) {
    // The board is taken down whether or not the emitter plays; the emitter is only used when
    // requested and when the screen has one named "LevelSolved".
    EndLevel(kFieldSolvedDisappear);
    kol::RefCounterPtr<kol::TParticleEmitter> emitter;
    if (!playEmitter || !GetObjects().FindObjectRecursive("LevelSolved", emitter)) {
        return;
    }
    // Kept so that UpdateLevelSolved runs it and DrawUpper draws it until it stops playing.
    levelSolved_ = emitter;
    levelSolved_->SetEnabled(true);
    levelSolved_->Reset();
    // The emitter's first placement position is reset to the origin each time a level is solved.
    levelSolved_->GetEmitter().GetPlacement().positions[0] = {0.0f, 0.0f};
}

void MatchScreen::StartLevelLost() {
    EndLevel(kFieldLostDisappear);
}

void MatchScreen::EndLevel(int32_t kind) {
    // Holding every cell stops the logic from moving the board. The disappear animation is then
    // added before StopAll is called on the field drawer.
    logic_->HoldAllCells();
    StartFieldAnimation(kind);
    fieldDrawer_->StopAll();
}

void MatchScreen::UpdateLevelSolved(float dt) {
    if (!levelSolved_) {
        return;
    }
    levelSolved_->Update(dt);
    if (!levelSolved_->GetEmitter().IsPlaying()) {
        // Once the emitter has stopped playing it is released, so GetLevelSolvedEmitter returns
        // null from then on.
        levelSolved_ = nullptr;
    }
}

void MatchScreen::ShowFlyingText(const std::string& templateName, const std::string& text,
                                 const kol::FloatPoint& boardPoint, const std::string& sound) {
    kol::RefCounterPtr<kol::TFlyingText> pattern;
    if (!GetObjects().FindObjectRecursive(templateName, pattern)) {
        return;
    }
    auto copy = kol::MakeRef<kol::TFlyingText>(*pattern);
    // The copy is detached from the template's parent and enabled, so it lives only in
    // flyingTexts_, which Update advances and DrawUpper draws.
    copy->SetParentLink(nullptr);
    copy->SetEnabled(true);
    copy->GetText().ShowText(text);
    // Adding 0.5 to each axis puts the text on the cell's centre. For example, board point (2, 3)
    // becomes cell coordinate (2.5, 3.5) before CellToScreen converts it.
    PlaceOnBoard(copy->GetGraphic()->GetPlacement(),
                 drawContext_->CellToScreen({boardPoint.x + 0.5f, boardPoint.y + 0.5f}));
    kol::AddFlyingTextFadingEffect(copy, flyingTexts_);
    if (!sound.empty()) {
        GetContext().GetSoundEngine().Play(sound);
    }
}

void MatchScreen::PlayMatchCombo(int32_t combo, const kol::FloatPoint& boardPoint) {
    std::string text = kol::GetProjectText("MatchCombo");
    const size_t marker = text.find("{N}");
    if (marker != std::string::npos) {
        // The 3 is the length of "{N}". Only the first marker is replaced: with combo 4, "x{N}"
        // becomes "x4". A text with no marker is shown unchanged.
        text.replace(marker, 3, std::to_string(combo));
    }
    ShowFlyingText("MatchCombo", text, boardPoint, "");
}

bool MatchScreen::HasTooltipAt(const kol::FloatPoint& world) {
    // No tooltip while cells are held, the board awaits settling, the screen is paused or the
    // styler says the level is not running.
    if (logic_->GetHeldCellCount() > 0 || logic_->NeedsSettle() || paused_ || !styler_.IsLevelRunning()) {
        return false;
    }
    const Cell* cell = logic_->GetField().GetCellAt(drawContext_->ScreenToCell(world));
    if (cell == nullptr) {
        return false;
    }
    // The same cases for which GetTooltipText picks a text.
    return cell->lock >= 1 || cell->symbol == Symbol::Stone || cell->symbol == Symbol::JokerM4 ||
           cell->symbol == Symbol::JokerM5;
}

void MatchScreen::GetTooltipText(const kol::FloatPoint& world, std::string& text, std::string& header) {
    // Both outputs are cleared first, so any cell without a case returns empty; header is never
    // filled.
    header.clear();
    text.clear();
    const Cell* cell = logic_->GetField().GetCellAt(drawContext_->ScreenToCell(world));
    if (cell == nullptr) {
        return;
    }
    const char* id = nullptr;
    // Chains are checked first, so a chained stone or joker shows the chain text; a lock of 2 or
    // more counts as a double chain.
    if (cell->lock >= 2) {
        id = "GamefieldTooltips/doublechain";
    } else if (cell->lock == 1) {
        id = "GamefieldTooltips/chain";
    } else if (cell->symbol == Symbol::Stone) {
        id = "GamefieldTooltips/buildingstone";
    } else if (cell->symbol == Symbol::JokerM4) {
        id = "GamefieldTooltips/joker1";
    } else if (cell->symbol == Symbol::JokerM5) {
        id = "GamefieldTooltips/joker2";
    }
    if (id == nullptr) {
        return;
    }
    text = FindProjectText(id);
}

void MatchScreen::Update() {
    const float dt = GetClock().delta;
    // A minigame board gets the timed update, which is given the pause flag; any other board is
    // only settled each frame.
    if (logic_->GetField().IsMinigame()) {
        logic_->Update(dt, paused_);
    } else {
        logic_->Settle();
    }
    // The logic runs first, then the drawers, the controllers, the emitter, the flying texts and
    // the tooltip, and the base screen last.
    fieldDrawer_->Update(dt);
    UpdateControllers(dt);
    UpdateLevelSolved(dt);
    kol::UpdateFadingEffects(flyingTexts_, dt);
    tooltip_->Update();
    kol::Screen::Update();
}

void MatchScreen::Render() {
    // The base screen is drawn first. The projection scope then holds the world projection for the
    // lower board layers and the tooltip until the method returns.
    kol::Screen::Render();
    const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    fieldDrawer_->DrawLower();
    tooltip_->GetTooltip().Draw();
}

void MatchScreen::DrawUpper() {
    const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    // The upper layers come first, with the flying texts over them and the solved emitter, while
    // it plays, on top.
    fieldDrawer_->DrawUpper();
    kol::DrawFadingEffects(flyingTexts_);
    if (levelSolved_) {
        levelSolved_->Draw();
    }
}

}  // namespace Ombrion
