/*
 * Passes each window message to the keyboard and mouse translators, and pointer placement to the
 * mouse tracker link; touch input takes no part here.
 */
#include "engine/platform/WindowInputDevices.h"

namespace kol {

void WindowInputDevices::TranslateMessage(const impl::WindowMessage& message, bool windowActive) {
    impl::TranslateKeyboardMessage(message, keyboard_);
    impl::TranslateMouseMessage(message, mouseLink_, windowActive);
}

void WindowInputDevices::SetMousePosition(int x, int y) {
    impl::SetMousePosition(mouseLink_, x, y);
}

}  // namespace kol
