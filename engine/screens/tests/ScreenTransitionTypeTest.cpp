/*
 * Checks how GetScreenTransitionType turns a transition's name into its kind: each built-in name
 * matches whatever its letter case, the empty name gives the unset kind, and any other text gives
 * the custom kind.
 */
#include "engine/screens/ScreenTransitionType.h"

#include <gtest/gtest.h>

#include <string>

namespace kol {
namespace {

TEST(ScreenTransitionTypeTest, NamesGiveTheirKindWhateverTheLetterCase) {
    const struct {
        std::string name;
        ScreenTransitionType type;
    } cases[] = {
        {"", kScreenTransitionUnset},
        {"None", kScreenTransitionNone},
        {"NONE", kScreenTransitionNone},
        {"FadeBlack", kScreenTransitionFadeBlack},
        {"fadeblack", kScreenTransitionFadeBlack},
        {"FadeWhite", kScreenTransitionFadeWhite},
        {"fADEwHITE", kScreenTransitionFadeWhite},
        {"Fade", kScreenTransitionFade},
        {"fade", kScreenTransitionFade},
        {"MoveLeft", kScreenTransitionMoveLeft},
        {"MoveRight", kScreenTransitionMoveRight},
        {"moveright", kScreenTransitionMoveRight},
        {"MoveTop", kScreenTransitionMoveTop},
        {"MoveBottom", kScreenTransitionMoveBottom},
    };
    // Every pair is checked even after a failure, so one run reports all the names that map
    // wrongly.
    for (const auto& c : cases) {
        // The name is printed in quotes so that an empty name or one with blanks is visible in the
        // failure message.
        EXPECT_EQ(GetScreenTransitionType(c.name), c.type) << "\"" << c.name << "\"";
    }
}

// A name is a built-in one only as a whole: prefixes, longer names and names
// with blanks are the game's own kinds.
TEST(ScreenTransitionTypeTest, AnyOtherTextIsACustomKind) {
    // Each literal becomes a std::string, so the call gets the same argument type that real
    // callers pass.
    for (const std::string name :
         {"PopupTransition", "Fad", "Fades", "FadeBlackX", " Fade", "Move", "Left", "MoveLeft ", "None2"}) {
        EXPECT_EQ(GetScreenTransitionType(name), kScreenTransitionCustom) << "\"" << name << "\"";
    }
}

}  // namespace
}  // namespace kol
