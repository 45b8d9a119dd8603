#pragma once

#include <cstdint>
#include <string_view>

namespace kol {

// The kinds of screen transition, as a transition description stores them.
enum ScreenTransitionType : int32_t {
    kScreenTransitionUnset = 0,   // no "Type", or an empty one: instant
    kScreenTransitionNone = 1,    // instant
    kScreenTransitionCustom = 2,  // a factory registered under the type's name, else instant
    kScreenTransitionFadeBlack = 3,
    kScreenTransitionFadeWhite = 4,
    kScreenTransitionFade = 5,
    kScreenTransitionMoveLeft = 6,
    kScreenTransitionMoveRight = 7,
    kScreenTransitionMoveTop = 8,
    kScreenTransitionMoveBottom = 9,
};

// The kind that a "Type" text names, whatever its letter case; any text that
// names no built-in kind is a custom one.
ScreenTransitionType GetScreenTransitionType(std::string_view name);

}  // namespace kol
