#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/platform/MouseInputEvent.h"
#include "engine/ui/TText.h"
#include "game/modes/ToolsPanelController.h"
#include "game/modes/ToolsPanelControllerEventSink.h"
#include "game/modes/tests/ToolsPanelTestBed.h"
#include "game/state/GameStateEventSink.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion::testing {

// Answers every drop with the launch the test asks for, and records the
// events in their order: "drag <kind>", "end <kind>", "drop <kind>".
class AnsweringSink : public ToolsPanelControllerEventSink {
public:
    void OnToolDragged(ToolsPanelController& /*panel*/, const ToolDrag& drag) override {
        drags.push_back(drag);
        events.push_back("drag " + std::to_string(drag.kind));
    }
    void OnToolDragEnded(ToolsPanelController& /*panel*/, int32_t kind) override {
        events.push_back("end " + std::to_string(kind));
    }
    void OnToolDropped(ToolsPanelController& /*panel*/, ToolDropEvent& drop) override {
        drops.push_back(drop);
        events.push_back("drop " + std::to_string(drop.kind));
        drop.launched = launch;
    }

    bool launch = true;
    std::vector<ToolDrag> drags;
    std::vector<ToolDropEvent> drops;
    std::vector<std::string> events;
};

// Records the refusals the game state hears.
class RefusalSink : public GameStateEventSink {
public:
    void OnToolRefused(GameState& /*state*/, int32_t kind) override { refused.push_back(kind); }

    std::vector<int32_t> refused;
};

// The tools panel of ToolsPanelTestBed's screen driven as a player drives it:
// frames, presses, moves and releases of the left button at window points, and
// launches that a listener answers.
class ToolsPanelControllerTestBed : public ToolsPanelTestBed {
protected:
    // The tool's cost and reuse time from a tuning of the test's own.
    void SetToolTuning(int32_t kind, int32_t cost, float reuseTime) {
        const kol::RefCounterPtr<GameStateTuning> tuning = MakeTestTuning();
        tuning->tools[kind].cost = cost;
        tuning->tools[kind].reuseTime = reuseTime;
        bed.MakeState(tuning);
    }
    void Frame(float dt = 0.1f, int32_t playState = ToolsPanelController::Playing) const {
        panel->Update(dt, playState);
    }
    void Launch(int32_t kind) const {
        State().GetExtension(panel->GetMode()).SetRunState(true);
        AnsweringSink sink;
        const kol::EventSubscription subscription(*panel, &sink);
        ASSERT_TRUE(panel->RequestLaunch(kind, {10, 10}, true));
    }
    std::string PriceText(int32_t kind) const {
        return Find<kol::TText>(GetToolName(kind) + "C")->GetTextGraphic().GetText();
    }
    kol::Color PriceColour(int32_t kind) const {
        return Find<kol::TText>(GetToolName(kind) + "C")->GetTextGraphic().GetColor();
    }
    float& ClockTime() const { return screen->GetClock().time; }

    // The window point inside slot n's A image, moved by the offset.
    static kol::WindowPoint SlotPoint(int32_t kind, int32_t dx = 0, int32_t dy = 0) {
        return {static_cast<int32_t>(kSlotLeft + kSlotStep * static_cast<float>(kind)) + 20 + dx,
                static_cast<int32_t>(kSlotTop) + 20 + dy};
    }
    static kol::MouseButtonEvent LeftButtonAt(const kol::WindowPoint& point) {
        kol::MouseButtonEvent event;
        event.event.x = point.x;
        event.event.y = point.y;
        return event;
    }
    void Press(const kol::WindowPoint& point) const { panel->OnMouseDown(nullptr, LeftButtonAt(point)); }
    void Release(const kol::WindowPoint& point) const { panel->OnMouseUp(nullptr, LeftButtonAt(point)); }
    void Move(const kol::WindowPoint& point) const { panel->OnMouseMove(nullptr, LeftButtonAt(point).event); }
    // The panel of the adventure's running level with every tool at level 1.
    void MakePlayingPanel(int64_t balance = 1000) {
        State().SetAllToolLevels(1);
        MakePanel(kAdventure, balance);
        State().GetExtension(kAdventure).SetRunState(true);
        Frame();
    }
    // The text the tooltip shows, empty while hidden.
    std::string TooltipText() const {
        const kol::TPanel* tooltip = panel->GetTooltip().GetPanel();
        if (tooltip == nullptr || !tooltip->IsEnabled()) {
            return "";
        }
        kol::RefCounterPtr<kol::TText> text;
        tooltip->GetChildList().FindObject("Text", text);
        return text ? text->GetTextGraphic().GetText() : "";
    }
};

}  // namespace Ombrion::testing
