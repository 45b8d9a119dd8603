#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kol::impl {

// One slot of a recipe's board. A slot that is not real is a hole.
struct RecipeCell {
    bool real = false;
    int32_t tileLayers = 0;
    int32_t chains = 0;
    bool generator = false;
    bool buildingStone = false;

    bool operator==(const RecipeCell&) const = default;
};

// A level board as a recipe describes it: the playing area only, without the
// margins the game adds around it; rows from the top, each from the left.
struct LevelRecipe {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<RecipeCell> cells;
    bool minigame = false;

    const RecipeCell& At(int32_t column, int32_t row) const {
        return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
    }
    RecipeCell& At(int32_t column, int32_t row) {
        return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
    }
};

}  // namespace kol::impl
