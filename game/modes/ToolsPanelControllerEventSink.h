#pragma once

#include <cstdint>

namespace Ombrion {

class ToolsPanelController;

// A tool carried over the screen: its kind and the pointer's window point.
struct ToolDrag {
    int32_t kind = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// A tool let go where it may act, at a window point. The listener that runs
// the tool and takes its cost sets launched; the panel then starts the tool's
// cooldown.
struct ToolDropEvent {
    int32_t kind = 0;
    int32_t x = 0;
    int32_t y = 0;
    // The pointer never left the press: the tool was clicked, not dragged.
    bool clicked = false;
    bool launched = false;
};

// Hears the tools panel ask for its tools. Every handler does nothing by default.
class ToolsPanelControllerEventSink {
public:
    virtual ~ToolsPanelControllerEventSink() = default;

    // Every pointer move while a tool is in hand.
    virtual void OnToolDragged(ToolsPanelController& /*panel*/, const ToolDrag& /*drag*/) {}
    // The tool left the hand, dropped or cancelled, before any launch.
    virtual void OnToolDragEnded(ToolsPanelController& /*panel*/, int32_t /*kind*/) {}
    // Asks for the tool at the drop's point; a listener that ran it sets launched.
    virtual void OnToolDropped(ToolsPanelController& /*panel*/, ToolDropEvent& /*drop*/) {}
};

}  // namespace Ombrion
