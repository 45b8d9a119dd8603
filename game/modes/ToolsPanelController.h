#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TText.h"
#include "engine/ui/TooltipController.h"
#include "game/board/ToolAccountPanelController.h"
#include "game/modes/GameScreen.h"
#include "game/modes/ToolCostDrawer.h"
#include "game/modes/ToolsPanelControllerEventSink.h"
#include "game/state/GameState.h"
#include "game/state/ToolRecord.h"

namespace Ombrion {

// The row of the nine tool buttons beside the board of a mode screen: each
// frame every slot shows whether its tool can be used now (its state in the
// mode, its cost against the tool account panel's shown balance, its
// cooldown), and the price of the tool. A tool that was launched cools down
// for its "ReuseTime" from the moment of the launch, on the screen's clock.
//
// Objects: the panel "Tools" anywhere in the screen's tree and its panel
// "MainPart"; in MainPart, per tool name (GetToolName), the images <name>A
// (ready) and <name>I (shown but not ready), and optionally <name>G (in
// hand), each with "Upgrade" before the letter for an upgraded tool (the
// tournament, or level 2); the particle emitters <name>L (lit when the tool
// becomes ready) and <name>F; the price text <name>C and optionally its
// background image <name>BC; the image "TimeDisabled" (shown while a tool is
// shown but not usable) and the emitter "CostP", the template of the price
// effects. The tooltip's layout is "project/Tooltips/TooltipGame".
class ToolsPanelController : public kol::RefCounter,
                             public kol::EventSourceT<ToolsPanelControllerEventSink>,
                             public kol::TooltipControllerListener {
public:
    // The play state handed to Update.
    enum PlayState : int32_t {
        Appearing = 0,
        Playing = 1,
        Solved = 2,
        Lost = 3,
    };

    // The panel of the mode (1 the tournament, else the adventure); the screen
    // and the account panel outlive it. Throws the engine's object-not-found
    // error when a required object above is missing.
    ToolsPanelController(GameScreen& screen, const kol::RefCounterPtr<GameState>& state, int32_t mode,
                         ToolAccountPanelController& accountPanel);
    ~ToolsPanelController() override;
    ToolsPanelController(const ToolsPanelController&) = delete;
    ToolsPanelController& operator=(const ToolsPanelController&) = delete;

    // One frame with the mode screen's play state. Once the level is solved or
    // lost the slots keep their last look.
    void Update(float dt, int32_t playState);
    // Looks the slots' images up again, after the tool levels changed.
    void UpdateToolImages();
    // The tooltip over a slot, when one shows.
    void DrawTooltip();
    // Asks the listeners to run the tool at the window point, while the
    // mode's level runs; a tool that ran starts its cooldown. Answers whether
    // it ran. Throws kol::Exception for a kind outside 0 to 8.
    bool RequestLaunch(int32_t kind, const kol::WindowPoint& point, bool clicked);

    int32_t GetMode() const { return mode_; }
    // Usable in the mode, paid for by the shown balance and not cooling down.
    bool IsToolReady(int32_t kind) const;
    // Null on the form factor that shows no tooltips.
    kol::TooltipController* GetTooltipController() const { return tooltipController_.Get(); }

    bool HasTooltipAt(const kol::FloatPoint& world) override;
    void GetTooltipText(const kol::FloatPoint& world, std::string& text, std::string& header) override;

private:
    struct Slot {
        kol::RefCounterPtr<kol::TImage> active;
        kol::RefCounterPtr<kol::TImage> inactive;
        kol::RefCounterPtr<kol::TImage> grab;
        kol::RefCounterPtr<kol::TParticleEmitter> light;
        kol::RefCounterPtr<kol::TParticleEmitter> idle;
        kol::RefCounterPtr<ToolCostDrawer> cost;
    };

    void FindPanels();
    void FindSlotImages(int32_t kind);
    void FindSlotEmitters(int32_t kind);
    void MakeCostDrawers(const kol::TParticleEmitter& costEffect);
    bool IsUpgraded(int32_t kind) const;
    bool IsPaidFor(int32_t kind) const;
    bool IsCoolingDown(int32_t kind) const;
    // After the level's end, while the first slot shows one of its images.
    bool KeepsLastLook(int32_t playState) const;
    void UpdateSlot(int32_t kind, float dt) const;
    void ShowUsable(int32_t kind) const;
    void ShowNotUsable(int32_t kind) const;
    void HideSlot(int32_t kind) const;
    // The slot whose A image holds the world point, among the tools the mode shows; -1 for none.
    int32_t FindSlotAt(const kol::FloatPoint& world) const;

    GameScreen* screen_;
    kol::RefCounterPtr<GameState> state_;
    int32_t mode_;
    ToolAccountPanelController* accountPanel_;
    kol::RefCounterPtr<kol::TPanel> mainPart_;
    std::array<Slot, kToolCount> slots_;
    kol::RefCounterPtr<kol::TImage> timeDisabled_;
    // The screen clock's time of each tool's last launch; empty until the first.
    std::array<std::optional<float>, kToolCount> lastUse_;
    kol::RefCounterPtr<kol::TooltipController> tooltipController_;
};

}  // namespace Ombrion
