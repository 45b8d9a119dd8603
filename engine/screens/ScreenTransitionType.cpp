/*
 * Maps a "Type" text to its kind by a linear search of the built-in names that ignores letter
 * case; a text matching no built-in name is custom.
 */
#include "engine/screens/ScreenTransitionType.h"

#include <algorithm>
#include <cctype>

namespace kol {
namespace {

struct NamedType {
    std::string_view name;
    ScreenTransitionType type;
};

// The empty name maps to unset, so an empty "Type" is not taken as custom; "fadeblack" matches
// FadeBlack.
constexpr NamedType kBuiltInTypes[] = {
    {"", kScreenTransitionUnset},
    {"None", kScreenTransitionNone},
    {"FadeBlack", kScreenTransitionFadeBlack},
    {"FadeWhite", kScreenTransitionFadeWhite},
    {"Fade", kScreenTransitionFade},
    {"MoveLeft", kScreenTransitionMoveLeft},
    {"MoveRight", kScreenTransitionMoveRight},
    {"MoveTop", kScreenTransitionMoveTop},
    {"MoveBottom", kScreenTransitionMoveBottom},
};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // std::ranges::equal also compares lengths, so "Fade" does not match "FadeBlack".
    return std::ranges::equal(a, b, [](char x, char y) {
        // The cast keeps negative char values away from std::tolower.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

ScreenTransitionType GetScreenTransitionType(std::string_view name) {
    for (const NamedType& builtIn : kBuiltInTypes) {
        if (EqualIgnoringCase(builtIn.name, name)) {
            return builtIn.type;
        }
    }
    return kScreenTransitionCustom;
}

}  // namespace kol
