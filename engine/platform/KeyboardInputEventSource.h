#pragma once

#include <array>

#include "engine/core/base/EventSource.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/WindowMessageHandler.h"

namespace kol {

class KeyboardInputEventSource;

// A listener of keyboard input. Every event has an empty default.
class KeyboardInputEventSink {
public:
    virtual ~KeyboardInputEventSink() = default;

    virtual void OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode /*key*/) {}
    virtual void OnKeyUp(KeyboardInputEventSource* /*sender*/, EngineKeyCode /*key*/) {}
    // One UTF-16 unit of typed text; control characters never come.
    virtual void OnChar(KeyboardInputEventSource* /*sender*/, char16_t /*character*/) {}
};

// The keyboard of a window: fires key and character events and keeps which keys are
// held, so that no listener sees a key stay down after the window lost the focus.
class KeyboardInputEventSource : public EventSourceT<KeyboardInputEventSink> {
public:
    bool HasFocus() const { return focus_; }
    bool IsKeyDown(EngineKeyCode key) const { return key >= 0 && key < kEngineKeyCount && pressed_[key]; }
    // While set (the default), a held key's repeats give further key-down and character events.
    void SetRepeatEnabled(bool enabled) { repeatEnabled_ = enabled; }
    bool IsRepeatEnabled() const { return repeatEnabled_; }

    void PressKey(EngineKeyCode key, bool repeat);
    // A release without a recorded press is dropped.
    void ReleaseKey(EngineKeyCode key);
    void TypeCharacter(char16_t character, bool repeat);
    void GainFocus() { focus_ = true; }
    // Releases every held key, then stops reporting until the focus comes back.
    void LoseFocus();
    // Releases every held key in ascending key order.
    void ReleaseAllKeys();

private:
    void FireKey(void (KeyboardInputEventSink::*operation)(KeyboardInputEventSource*, EngineKeyCode),
                 EngineKeyCode key);

    bool focus_ = true;
    bool repeatEnabled_ = true;
    std::array<bool, kEngineKeyCount> pressed_{};
};

// Forwards every keyboard event unchanged to its own listeners.
class KeyboardInputEventRelay : public KeyboardInputEventSink, public EventSourceT<KeyboardInputEventSink> {
public:
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override {
        Fire(&KeyboardInputEventSink::OnKeyDown, sender, key);
    }
    void OnKeyUp(KeyboardInputEventSource* sender, EngineKeyCode key) override {
        Fire(&KeyboardInputEventSink::OnKeyUp, sender, key);
    }
    void OnChar(KeyboardInputEventSource* sender, char16_t character) override {
        Fire(&KeyboardInputEventSink::OnChar, sender, character);
    }
};

namespace impl {

// Turns focus, key and character messages into the keyboard's events. Key messages
// name the key by the scan code and extended flag of their lParam.
void TranslateKeyboardMessage(const WindowMessage& message, KeyboardInputEventSource& keyboard);
void ReleaseAllKeys(KeyboardInputEventSource& keyboard);

}  // namespace impl

}  // namespace kol
