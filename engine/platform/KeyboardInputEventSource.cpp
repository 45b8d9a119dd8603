/*
 * Keeps a window's keyboard state and turns Windows focus, key and character messages into
 * listener events. Key messages are mapped by scan code to engine keys and go to PressKey or
 * ReleaseKey, and character messages go to TypeCharacter; all of these drop input while the window
 * lacks focus. pressed_ records held keys, so a release without a press is ignored and a focus
 * loss releases what is still held.
 */
#include "engine/platform/KeyboardInputEventSource.h"

#include "engine/platform/ScanCodeTable.h"
#include "host/win/Messages.h"

namespace kol {

namespace {

bool IsEnterKey(EngineKeyCode key) {
    return key == kKeyEnter || key == kKeyPadEnter;
}

bool IsControlCharacter(char16_t character) {
    // Drops the C0 range 0–31, DEL (127) and the C1 range 128–159, so Backspace or Enter never
    // reach OnChar as characters.
    return character <= 31 || (character >= 127 && character <= 159);
}

}  // namespace

void KeyboardInputEventSource::PressKey(EngineKeyCode key, bool repeat) {
    if (!focus_ || (repeat && !repeatEnabled_)) {
        return;
    }
    pressed_[key] = true;
    FireKey(&KeyboardInputEventSink::OnKeyDown, key);
}

void KeyboardInputEventSource::ReleaseKey(EngineKeyCode key) {
    if (!focus_ || !pressed_[key]) {
        return;
    }
    pressed_[key] = false;
    FireKey(&KeyboardInputEventSink::OnKeyUp, key);
}

void KeyboardInputEventSource::TypeCharacter(char16_t character, bool repeat) {
    if (!focus_ || (repeat && !repeatEnabled_) || IsControlCharacter(character)) {
        return;
    }
    Fire(&KeyboardInputEventSink::OnChar, this, character);
}

void KeyboardInputEventSource::LoseFocus() {
    if (!focus_) {
        return;
    }
    // Keys are released while focus_ is still true, so listeners of these key-ups still see
    // HasFocus answer true.
    ReleaseAllKeys();
    focus_ = false;
}

void KeyboardInputEventSource::ReleaseAllKeys() {
    for (EngineKeyCode key = 0; key < kEngineKeyCount; ++key) {
        if (pressed_[key]) {
            pressed_[key] = false;
            FireKey(&KeyboardInputEventSink::OnKeyUp, key);
        }
    }
}

void KeyboardInputEventSource::FireKey(void (KeyboardInputEventSink::*operation)(KeyboardInputEventSource*,
                                                                                 EngineKeyCode),
                                       EngineKeyCode key) {
    Fire(operation, this, key);
    // kKeyAnyEnter has no pressed_ entry of its own: pressing pad Enter fires OnKeyDown for 89 and
    // then for 93, yet IsKeyDown(93) stays false.
    if (IsEnterKey(key)) {
        Fire(operation, this, kKeyAnyEnter);
    }
}

namespace impl {

void TranslateKeyboardMessage(const WindowMessage& message, KeyboardInputEventSource& keyboard) {
    const host::win::KeyParams params = host::win::ReadKeyLParam(message.lParam);
    switch (message.message) {
        case host::win::WM_SETFOCUS:
            keyboard.GainFocus();
            break;
        case host::win::WM_KILLFOCUS:
            keyboard.LoseFocus();
            break;
        case host::win::WM_KEYDOWN:
        case host::win::WM_SYSKEYDOWN:
            // The previously-down bit of lParam marks an auto-repeat, both here and for character
            // messages.
            if (const auto key = FindEngineKey(params.scanCode, params.extended)) {
                keyboard.PressKey(*key, params.previouslyDown);
            }
            break;
        case host::win::WM_KEYUP:
        case host::win::WM_SYSKEYUP:
            if (const auto key = FindEngineKey(params.scanCode, params.extended)) {
                keyboard.ReleaseKey(*key);
            }
            break;
        case host::win::WM_CHAR:
            keyboard.TypeCharacter(static_cast<char16_t>(message.wParam & 0xFFFF), params.previouslyDown);
            break;
        default:
            break;
    }
}

void ReleaseAllKeys(KeyboardInputEventSource& keyboard) {
    keyboard.ReleaseAllKeys();
}

}  // namespace impl

}  // namespace kol
