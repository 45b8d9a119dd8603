#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/GameContext.h"
#include "engine/ui/FadingEffects.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TooltipController.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/board/screen/MatchScreenController.h"
#include "game/board/screen/MatchScreenStyler.h"
#include "game/rules/MatchList.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/MatchLogicEventSink.h"

namespace Ombrion {

// The board of one level on screen, built from "project/Screens/Match": it
// drives its match logic every frame, turns the logic's events into cell
// drawers on its field drawer and draws them, the lower layers with the
// screen and the upper ones when the mode screen asks.
class MatchScreen : public MatchResourceScreen,
                    public MatchLogicEventSink,
                    public MatchScreenEventSink,
                    public kol::TooltipControllerListener {
public:
    static constexpr const char* kDescriptionPath = "project/Screens/Match";

    // Builds the board's tiles, borders, balls, blocks and chains, the
    // styler's build-up and the controllers of selection, hint and sound.
    // Throws what the screen and the drawers throw.
    MatchScreen(const kol::RefCounterPtr<MatchLogic>& logic,
                const kol::RefCounterPtr<kol::GameContext>& context, kol::ProgressInfo progress,
                MatchScreenStyler& styler);
    ~MatchScreen() override;
    MatchScreen(const MatchScreen&) = delete;
    MatchScreen& operator=(const MatchScreen&) = delete;

    // Settles the board (a minigame board runs its timed update instead),
    // advances the drawers and the controllers, then tells the screen's listeners.
    void Update() override;
    // The board's lower layers.
    void Render() override;
    // The board's upper layers, drawn by the mode screen over its panels.
    void DrawUpper();

    // The level has ended: every cell is held, so the board no longer moves,
    // and the styler takes the board down. A solved level may play the
    // screen's "LevelSolved" emitter over the board when the screen has one.
    void StartLevelSolved(bool playEmitter);
    void StartLevelLost();
    // The "LevelSolved" emitter while it plays; null otherwise.
    kol::TParticleEmitter* GetLevelSolvedEmitter() const { return levelSolved_.Get(); }
    // Runs the "LevelSolved" emitter on by dt and lets it go once it is over.
    // Update does this on the screen's clock; while a modal popup over the
    // screen holds that clock, the mode screen runs it on the popup's.
    void UpdateLevelSolved(float dt);

    // A copy of the screen's flying text of the template name with the text,
    // on the centre of the board point, and the sound event (none when
    // empty); nothing without the template.
    void ShowFlyingText(const std::string& templateName, const std::string& text,
                        const kol::FloatPoint& boardPoint, const std::string& sound);
    // The text "MatchCombo" with its first "{N}" replaced by the combo number.
    void PlayMatchCombo(int32_t combo, const kol::FloatPoint& boardPoint);
    const kol::FadingEffectList& GetFlyingTexts() const { return flyingTexts_; }

    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }

    MatchLogic& GetMatchLogic() const { return *logic_; }
    FieldDrawer& GetFieldDrawer() const { return *fieldDrawer_; }
    FieldDrawContext& GetFieldDrawContext() const { return *drawContext_; }
    const kol::RefCounterPtr<FieldDrawContext>& GetFieldDrawContextPtr() const { return drawContext_; }
    const std::vector<kol::RefCounterPtr<MatchScreenController>>& GetControllers() const {
        return controllers_;
    }

    void OnSymbolAppeared(MatchLogic& logic, const CellPosition& position) override;
    void OnStoneAppeared(MatchLogic& logic, const CellPosition& position) override;
    void OnSymbolMoved(MatchLogic& logic, const CellPositionPair& move) override;
    void OnSymbolDestroyed(MatchLogic& logic, const DestroyedSymbol& destroyed) override;
    void OnSwapDone(MatchLogic& logic, const SwapResult& swap) override;
    void OnSwapRejected(MatchLogic& logic, const CellPositionPair& swap) override;
    void OnTileHit(MatchLogic& logic, const CellPosition& position) override;
    void OnChainHit(MatchLogic& logic, const CellPosition& position) override;
    void OnBuildingStoneCollected(MatchLogic& logic, const CellPosition& position) override;

    // A chain, a stone or a joker under the point has a tooltip while the
    // level runs and nothing on the board moves or waits to settle.
    bool HasTooltipAt(const kol::FloatPoint& world) override;
    // The text for the cell under the point; empty for any other cell or a
    // text the language lacks.
    void GetTooltipText(const kol::FloatPoint& world, std::string& text, std::string& header) override;

    // Kind 0: the board has appeared and play begins; 1 and 2: the board has
    // gone after a solved or a lost level.
    void OnFieldAnimationDone(CellDrawer& sender, int32_t kind) override;

private:
    void BuildTilesAndBorders();
    void BuildSymbolsAndChains();
    void CreateControllers();
    void UpdateControllers(float dt);
    void StartFieldAnimation(int32_t kind);
    void EndLevel(int32_t kind);
    // A ball of the symbol under the others, fading in; null for a position
    // without a cell.
    kol::RefCounterPtr<CellDrawerBall> AddNewBall(const CellPosition& position, SymbolCode symbol);
    void AddSwap(const CellPosition& from, const CellPosition& to, bool rejected);
    // The ball drawer at the position; a ball of no symbol that no layer
    // holds when there is none (a swap during the build-up).
    kol::RefCounterPtr<CellDrawerBall> FindOrMakeBall(const CellPosition& position) const;
    void OnFieldAppearedDone();
    void AddParticleEffect(const kol::RefCounterPtr<CellDrawerBall>& ball);

    kol::RefCounterPtr<MatchLogic> logic_;
    MatchScreenStyler& styler_;
    kol::RefCounterPtr<FieldDrawer> fieldDrawer_;
    kol::RefCounterPtr<FieldDrawContext> drawContext_;
    // Selection, help and sound, updated in this order.
    std::vector<kol::RefCounterPtr<MatchScreenController>> controllers_;
    bool paused_ = false;
    kol::RefCounterPtr<kol::TParticleEmitter> levelSolved_;
    kol::FadingEffectList flyingTexts_;
    kol::RefCounterPtr<kol::TooltipController> tooltip_;
    kol::EventSubscription logicSubscription_;
    kol::EventSubscription ownSubscription_;
};

}  // namespace Ombrion
