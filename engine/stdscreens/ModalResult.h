#pragma once

#include <cstdint>
#include <string>

namespace kol {

// The answer of a popup.
struct ModalResult {
    // No answer: cancelled, Escape, a click outside a popup.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kOk = 1;
    static constexpr int32_t kYes = 2;
    static constexpr int32_t kNo = 3;
    // The text names what closed the popup, such as a button.
    static constexpr int32_t kCommand = 4;

    static ModalResult MakeCommand(const std::string& text) { return {kCommand, text}; }
    // A command whose text equals the text exactly, letter case included.
    static bool IsCommand(const ModalResult& result, const std::string& text) {
        return result.kind == kCommand && result.text == text;
    }

    int32_t kind = kNone;
    std::string text;

    friend bool operator==(const ModalResult&, const ModalResult&) = default;
};

}  // namespace kol
