#include "engine/platform/WindowInputDevices.h"

namespace kol {

WindowInputDevices::WindowInputDevices() {
    keyboard_.AddSink(&keyboardRelay_);
    mouse_.AddSink(&mouseRelay_);
    touch_.AddSink(&touchRelay_);
}

WindowInputDevices::~WindowInputDevices() {
    keyboard_.RemoveSink(&keyboardRelay_);
    mouse_.RemoveSink(&mouseRelay_);
    touch_.RemoveSink(&touchRelay_);
}

void WindowInputDevices::TranslateMessage(const impl::WindowMessage& message, bool windowActive) {
    impl::TranslateKeyboardMessage(message, keyboard_);
    impl::TranslateMouseMessage(message, mouseLink_, windowActive);
}

void WindowInputDevices::SetMousePosition(int x, int y) {
    impl::SetMousePosition(mouseLink_, x, y);
}

}  // namespace kol
