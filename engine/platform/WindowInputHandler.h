#pragma once

#include "engine/platform/WindowMessageHandler.h"

namespace kol::impl {

// Where a window's input devices (keyboard, mouse) take the window's input messages.
class WindowInputHandler {
public:
    virtual ~WindowInputHandler() = default;

    // Every message the window does not handle itself: focus, key, character and mouse
    // messages among them, mouse positions already in video-mode pixels. The message
    // still goes to the default window procedure afterwards.
    virtual void TranslateMessage(const WindowMessage& message, bool windowActive) = 0;
    // The program put the pointer at a point in video-mode pixels.
    virtual void SetMousePosition(int x, int y) = 0;
};

}  // namespace kol::impl
