#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/Tooltip.h"
#include "game/board/screen/ToolAccountPanelController.h"
#include "game/board/screen/TutorialPopupHost.h"
#include "game/modes/GameScreen.h"
#include "game/modes/ToolHint.h"
#include "game/modes/ToolInHand.h"
#include "game/modes/ToolShake.h"
#include "game/modes/ToolSlotView.h"
#include "game/modes/ToolStatus.h"
#include "game/modes/ToolTooltip.h"
#include "game/modes/ToolTutorials.h"
#include "game/modes/ToolsPanelControllerEventSink.h"
#include "game/modes/ToolsPanelDropout.h"
#include "game/state/GameState.h"
#include "game/state/GameStateEventSink.h"

namespace Ombrion {

// The row of the nine tool buttons beside the board of a mode screen. Each
// frame every slot (ToolSlotView) shows whether its tool can be used now: its
// state in the mode, its cost against the tool account panel's shown balance
// and its cooldown (ToolStatus). The player picks a ready tool up with the
// mouse or a finger, carries it over the board (ToolInHand) and lets it go;
// the panel then asks its listeners to run it, and a tool that ran cools
// down. Beside that, now and then a ready tool shakes (ToolShake), a slot or
// the tool in hand has a tooltip (ToolTooltip), and a newly ready tool its
// hint (ToolHint, ToolTutorials); on the small form factor (2) the panel
// slides out of its drop-out holder (ToolsPanelDropout). The panel never
// changes the board and never charges the account.
//
// Objects: the panel "Tools" anywhere in the screen's tree, its panel
// "MainPart" with the slots' objects (ToolSlotView), the image
// "TimeDisabled" (shown while a tool is shown but not usable) and the emitter
// "CostP", the template of the price effects.
class ToolsPanelController : public kol::RefCounter,
                             public kol::EventSourceT<ToolsPanelControllerEventSink>,
                             public kol::MouseInputEventSink,
                             public kol::TouchInputEventSink,
                             public kol::KeyboardInputEventSink,
                             public GameStateEventSink {
public:
    // The play state handed to Update.
    enum PlayState : int32_t {
        Appearing = 0,
        Playing = 1,
        Solved = 2,
        Lost = 3,
    };

    // The panel of the mode (1 the tournament, else the adventure); the
    // screen, the account panel and the tutorial host outlive it. Throws the
    // engine's object-not-found error when a required object above is missing.
    ToolsPanelController(GameScreen& screen, const kol::RefCounterPtr<GameState>& state, int32_t mode,
                         ToolAccountPanelController& accountPanel, TutorialPopupHost& tutorials);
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

    int32_t GetMode() const { return status_.GetMode(); }
    // Usable in the mode, paid for by the shown balance and not cooling down.
    bool IsToolReady(int32_t kind) const { return status_.IsReady(kind); }
    // The kind of the tool in hand, -1 for none.
    int32_t GetDraggedTool() const { return hand_.GetKind(); }
    const kol::Tooltip& GetTooltip() const { return tooltip_.Get(); }
    // Null but on the small form factor.
    ToolsPanelDropout* GetDropout() const { return dropout_.Get(); }

    // The left button and the first touch pick a tool up, carry it and let it go.
    void OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseMove(kol::MouseInputEventSource* sender, const kol::MouseInputEvent& event) override;
    void OnMouseLeave(kol::MouseInputEventSource* sender) override;
    // The tool in hand claims the pointer's hits.
    void OnMouseHitTest(kol::MouseInputEventSource* sender, kol::MouseInputEvent& event) override;
    void OnTouchHitTest(kol::TouchInputEventSource* sender, kol::TouchInputEvent& touch) override;
    void OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchMove(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchCancel(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    // Escape puts the tool in hand back.
    void OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) override;
    void OnProgressLoaded(GameState& state) override;
    void OnLevelChanged(GameState& state, int32_t mode) override;
    void OnLevelEnded(GameState& state, int32_t mode) override;

private:
    // After the level's end, while the first slot shows one of its images.
    bool KeepsLastLook(int32_t playState) const;
    // Answers the slots that may shake now.
    std::vector<const ToolSlotView*> UpdateSlots(float dt, bool shakeDue);
    // True when the slot's tool is usable and paid for: it may shake.
    bool UpdateSlot(int32_t kind, float dt);
    bool ShowUsable(int32_t kind);
    void ShowDueHint(float dt, int32_t playState);

    void PressAt(const kol::WindowPoint& point);
    void PressSlot(int32_t kind);
    void PickUp(int32_t kind);
    void Refuse(int32_t kind);
    void ReleaseAt(const kol::WindowPoint& point);
    void DragTo(const kol::WindowPoint& point);
    void Cancel();
    // Empties the hand and tells the listeners.
    void PutDown();

    GameStateExtension& GetLevel() const;
    // Whether the slots can be reached: the drop-out, if any, is fully out.
    bool AreSlotsOut() const;
    // The slot whose ready image holds the window point; -1 for none.
    int32_t FindSlotAt(const kol::WindowPoint& point) const;
    // Shows the tooltip of the tool in hand, else of the slot; hides it for none.
    void UpdateTooltip(int32_t slot);
    void PlaySound(const char* name) const;

    GameScreen& screen_;
    kol::RefCounterPtr<GameState> state_;
    ToolStatus status_;
    ToolTooltip tooltip_;
    kol::RefCounterPtr<kol::TPanel> tools_;
    // Only on the small form factor.
    kol::RefCounterPtr<ToolsPanelDropout> dropout_;
    kol::RefCounterPtr<kol::TPanel> mainPart_;
    ToolShake shake_;
    // Made once: the hand holds a slot by its address.
    std::vector<ToolSlotView> slots_;
    kol::RefCounterPtr<kol::TImage> timeDisabled_;
    ToolInHand hand_;
    ToolHint hint_;
    ToolTutorials tutorials_;
    kol::EventSubscription mouseSubscription_;
    kol::EventSubscription touchSubscription_;
    kol::EventSubscription keyboardSubscription_;
    kol::EventSubscription stateSubscription_;
};

}  // namespace Ombrion
