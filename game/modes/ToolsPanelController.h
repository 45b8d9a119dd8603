#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TText.h"
#include "engine/ui/TimelineAnimation.h"
#include "engine/ui/Tooltip.h"
#include "game/board/screen/ToolAccountPanelController.h"
#include "game/board/screen/TutorialPopupHost.h"
#include "game/modes/GameScreen.h"
#include "game/modes/GameScreenEventSink.h"
#include "game/modes/ToolCostDrawer.h"
#include "game/modes/ToolsPanelControllerEventSink.h"
#include "game/modes/ToolsPanelDropout.h"
#include "game/state/GameState.h"
#include "game/state/GameStateEventSink.h"
#include "game/state/ToolRecord.h"

namespace Ombrion {

// The row of the nine tool buttons beside the board of a mode screen: each
// frame every slot shows whether its tool can be used now (its state in the
// mode, its cost against the tool account panel's shown balance, its
// cooldown), and the price of the tool. The player picks a ready tool up with
// the mouse or a finger, carries its image over the board and lets it go; the
// panel then asks its listeners to run it. A tool that ran cools down for its
// "ReuseTime" from the moment of the launch, on the screen's clock. The panel
// never changes the board and never charges the account.
//
// Objects: the panel "Tools" anywhere in the screen's tree and its panel
// "MainPart"; in MainPart, per tool name (GetToolName), the images <name>A
// (ready) and <name>I (shown but not ready), and optionally <name>G (in
// hand), each with "Upgrade" before the letter for an upgraded tool (the
// tournament, or level 2); the particle emitters <name>L (lit when the tool
// becomes ready) and <name>F; the price text <name>C and optionally its
// background image <name>BC; the image "TimeDisabled" (shown while a tool is
// shown but not usable) and the emitter "CostP", the template of the price
// effects. The tooltip's layout is "project/Tooltips/TooltipGame". Now and
// then, after a random wait between "Properties/ShakeDelayMin" and
// "ShakeDelayMax" of Tools, one ready tool plays the board animation
// "bonus_shake" to be noticed. On the small form factor (2) the panel slides
// out of its drop-out holder.
class ToolsPanelController : public kol::RefCounter,
                             public kol::EventSourceT<ToolsPanelControllerEventSink>,
                             public kol::MouseInputEventSink,
                             public kol::TouchInputEventSink,
                             public kol::KeyboardInputEventSink,
                             public GameScreenEventSink,
                             public GameStateEventSink {
public:
    // The play state handed to Update.
    enum PlayState : int32_t {
        Appearing = 0,
        Playing = 1,
        Solved = 2,
        Lost = 3,
    };
    // A pointer that leaves this box around its press drags the tool.
    static constexpr int32_t kMoveThreshold = 5;
    // Seconds a newly ready tool waits before its hint.
    static constexpr float kHintDelay = 2.0f;
    // The name of the hit the tool in hand claims.
    static constexpr const char* kToolInHandHit = "ToolInHand";

    // The panel of the mode (1 the tournament, else the adventure); the
    // screen, the account panel and the tutorial host outlive it. Throws the
    // engine's object-not-found error when a required object above is missing.
    ToolsPanelController(GameScreen& screen, const kol::RefCounterPtr<GameState>& state, int32_t mode,
                         ToolAccountPanelController& accountPanel, TutorialPopupHost& tutorials);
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
    // The kind of the tool in hand, -1 for none.
    int32_t GetDraggedTool() const { return draggedTool_; }
    const kol::Tooltip& GetTooltip() const { return tooltip_; }
    // Null but on the small form factor.
    ToolsPanelDropout* GetDropout() const { return dropout_.Get(); }

    // The left button and the first touch pick a tool up, carry it and let it go.
    void OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseMove(kol::MouseInputEventSource* sender, const kol::MouseInputEvent& event) override;
    void OnMouseLeave(kol::MouseInputEventSource* sender) override;
    // The tool in hand lies over everything: it claims the pointer, so that
    // the click that lets it go neither selects a ball nor presses a button.
    void OnMouseHitTest(kol::MouseInputEventSource* sender, kol::MouseInputEvent& event) override;
    void OnTouchHitTest(kol::TouchInputEventSource* sender, kol::TouchInputEvent& touch) override;
    void OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchMove(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchCancel(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    // Escape puts the tool in hand back.
    void OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) override;
    // Draws the tool in hand over the board and the panels.
    void OnGameScreenEvent(GameScreen& screen) override;
    void OnProgressLoaded(GameState& state) override;
    void OnLevelChanged(GameState& state, int32_t mode) override;
    void OnLevelEnded(GameState& state, int32_t mode) override;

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
    int32_t GetToolState(int32_t kind) const;
    bool IsPaidFor(int32_t kind) const;
    bool IsCoolingDown(int32_t kind) const;
    // After the level's end, while the first slot shows one of its images.
    bool KeepsLastLook(int32_t playState) const;
    // True when the slot is ready to be paid for and may shake.
    bool UpdateSlot(int32_t kind, float dt);
    // True when the slot may shake.
    bool ShowUsable(int32_t kind);
    void ShowNotUsable(int32_t kind) const;
    void HideSlot(int32_t kind) const;
    void UpdateHint(float dt, int32_t playState);
    // Counts the wait down; true when a shake is due, and the next wait is drawn.
    bool IsShakeDue(float dt);
    void DrawShakeDelay();
    // Shakes one of the candidates, or moves the shake on.
    void Shake(const std::vector<int32_t>& candidates, float dt);

    void PressAt(const kol::WindowPoint& point);
    void PickUp(int32_t kind);
    void Refuse(int32_t kind);
    void ReleaseAt(const kol::WindowPoint& point);
    void DragTo(const kol::WindowPoint& point);
    void Cancel();
    // Empties the hand: hides the carried image and tells the listeners.
    void PutDown();
    void FollowPointer(const kol::WindowPoint& point);
    void ClaimForToolInHand(kol::MouseInputEvent& event) const;
    kol::FloatPoint GetFingerOffset() const;

    // Whether the slots can be reached: the drop-out, if any, is fully out.
    bool AreSlotsOut() const;
    // The slot whose A image holds the window point; -1 for none.
    int32_t FindSlotAt(const kol::WindowPoint& point) const;
    // Shows the tooltip of the tool in hand, else of the slot; hides it for none.
    void UpdateTooltip(int32_t slot);
    std::string GetTooltipTextId(int32_t kind) const;
    // The tool's name in its text ids, in the mode's play.
    std::string GetTextName(int32_t kind) const;
    // Shows the tutorial once, next to the slot.
    void ShowToolTutorial(int32_t kind, const std::string& tutorialId);
    void PlaySound(const char* name) const;

    GameScreen* screen_;
    kol::RefCounterPtr<GameState> state_;
    int32_t mode_;
    ToolAccountPanelController* accountPanel_;
    TutorialPopupHost* tutorials_;
    kol::Tooltip tooltip_;
    kol::FloatPoint fingerOffset_;
    kol::RefCounterPtr<kol::TPanel> mainPart_;
    // Only on the small form factor.
    kol::RefCounterPtr<ToolsPanelDropout> dropout_;
    std::array<Slot, kToolCount> slots_;
    kol::RefCounterPtr<kol::TImage> timeDisabled_;
    kol::AnimationLibrary animations_;
    float shakeDelayMin_ = 0.0f;
    float shakeDelayMax_ = 10.0f;
    float shakeTimer_ = 0.0f;
    kol::RefCounterPtr<kol::TimelineAnimation> shakeAnimation_;
    int32_t draggedTool_ = -1;
    kol::WindowPoint pressPoint_;
    bool moved_ = false;
    float hintTimer_ = 0.0f;
    int32_t hintTool_ = -1;
    // The screen clock's time of each tool's last launch; empty until the first.
    std::array<std::optional<float>, kToolCount> lastUse_;
    kol::EventSubscription mouseSubscription_;
    kol::EventSubscription touchSubscription_;
    kol::EventSubscription keyboardSubscription_;
    kol::EventSubscription screenSubscription_;
    kol::EventSubscription stateSubscription_;
};

}  // namespace Ombrion
