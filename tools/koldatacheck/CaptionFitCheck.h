#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// A caption that the game's code puts on a button of a layout in one of the
// button's looks.
struct CodeCaption {
    std::string layoutPath;
    std::string buttonId;
    // The qualified text id the code shows.
    std::string textId;
    // The look that shows it: "normal", "mouse-over", "pressed" or "grayed".
    std::string look;
};

// The captions that the game's code puts on buttons.
std::vector<CodeCaption> ListCodeCaptions();

// The texts of a section ("project" or "framework") that the game's code
// puts into a text box of a layout: each id that starts with a prefix and
// ends with its suffix.
struct CodeBoxTexts {
    // The settings path of the text box.
    std::string boxPath;
    std::vector<std::pair<std::string, std::string>> prefixesAndSuffixes;
    std::string section = "project";
};

// The texts that the game's code puts into fixed boxes.
std::vector<CodeBoxTexts> ListCodeBoxTexts();

// Checks, in every offered language and laid out with the game's own fonts
// as the screens lay them out, that every caption of a button fits: its
// lines within the caption's box (the caption's "Width" and "Height", else
// the size of the button's picture; one line unless "Height" is given) and
// its letters within the button's picture, in each look that moves the
// caption or gives it another font. Each text of a
// fixed box (a "Height" given, or a single line) fits that box. The layouts'
// own texts, the code's captions (ListCodeCaptions) and the code's texts of
// fixed boxes (ListCodeBoxTexts) are measured; a text the code fills in
// otherwise, and the player's name, are not. Each failure
// names the layout, the object, the text and how far it reaches.
void CheckCaptionFit(GameDataFailures& failures);

// The same for the captions of the layouts under the list paths and of the
// single layouts, and for the code captions given.
void CheckCaptionFitOf(const std::vector<std::string>& listPaths,
                       const std::vector<std::string>& singleLayoutPaths,
                       const std::vector<CodeCaption>& codeCaptions,
                       const std::vector<CodeBoxTexts>& codeBoxTexts, GameDataFailures& failures);

}  // namespace kol::impl
