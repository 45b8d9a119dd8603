#pragma once

#include <cstddef>
#include <cstdint>

namespace kol {

// The engine's ready-made screens, each under its name in the "Screens" or
// "Popups" folder of the document "framework".
enum class StandardScreenKind : int32_t {
    Loading = 0,
    Language = 1,
    LanguagePopup = 2,
    Menu = 3,
    Message = 4,
    HighScores = 5,
    Settings = 6,
    NewPlayer = 7,
    SelectPlayer = 8,
    Credits = 9,
};

inline constexpr size_t kStandardScreenKindCount = 10;

}  // namespace kol
