/*
 * Shared helpers that read recipe text as a recipe file named "test.xml" and carry a recipe
 * through WriteLevelFile into the board that the game builds from it.
 */
#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/testing/ParseXml.h"
#include "game/rules/Field.h"
#include "tools/kollevels/LevelFileWriter.h"
#include "tools/kollevels/LevelRecipeReader.h"

namespace kol::impl::testing {

inline LevelRecipe ParseRecipe(const std::string& text, bool minigame = false) {
    return ReadLevelRecipe(*kol::testing::ParseXml(text), "test.xml", minigame);
}

// The board the game makes of a recipe's level file.
inline RefCounterPtr<Ombrion::Field> LoadWrittenBoard(const LevelRecipe& recipe) {
    return Ombrion::Field::FromLevel(*kol::testing::ParseXml(WriteLevelFile(recipe, "test.xml")), {});
}

}  // namespace kol::impl::testing
