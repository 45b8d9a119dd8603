/*
 * Turns a folder of level recipes into the game's numbered level files. ListRecipes sorts the
 * folder's ".xml" files into numbered adventure recipes and the one minigame recipe. It requires
 * numbers 1 to n with no gap or repeat, and it refuses the folder otherwise. BuildLevels then
 * creates the output folder and passes each recipe to BuildLevel in ascending order, with the
 * minigame last as number n + 1. BuildLevel reads the recipe, renders it, checks that it can be
 * played, writes it, and logs a line. The first problem throws, and files already written stay in
 * place.
 */
#include "tools/kollevels/LevelBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/XmlFactory.h"
#include "tools/kollevels/LevelFileWriter.h"
#include "tools/kollevels/LevelPlayCheck.h"
#include "tools/kollevels/LevelRecipeReader.h"

namespace kol::impl {

namespace {

namespace fs = std::filesystem;

// The adventure recipes by level number, and the minigame's.
struct RecipeFiles {
    // An ordered map, so iteration runs by ascending level number; TakeRecipe refuses a second
    // file with the same number.
    std::map<int32_t, fs::path> adventure;
    // Stays empty until the minigame file is found; ListRecipes refuses the folder when it is
    // still empty.
    fs::path minigame;
};

// Only lower-case letters count, so "1_Intro" is not a valid adventure stem.
bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The level number of an adventure recipe's stem "<number>_<words>", none
// when the stem has another form.
std::optional<int32_t> ParseAdventureStem(const std::string& stem) {
    // The first "_" separates the number: "12_first_steps" gives digits "12" and words
    // "first_steps", where later underscores are word characters.
    const size_t separator = stem.find('_');
    // A stem with no "_" ("12") or nothing after it ("12_") is refused.
    if (separator == std::string::npos || separator + 1 == stem.size()) {
        return std::nullopt;
    }
    const std::string words = stem.substr(separator + 1);
    if (!std::all_of(words.begin(), words.end(), IsWordCharacter)) {
        return std::nullopt;
    }
    const std::string digits = stem.substr(0, separator);
    // Every character must be a digit, so forms such as "+3_a" or "-1_a" are refused before
    // parsing.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::optional<int32_t> number = ParseStrictNumber<int32_t>(digits);
    // A failed parse or a zero ("0_intro") gives none, because levels are numbered from 1.
    if (!number || *number < 1) {
        return std::nullopt;
    }
    return number;
}

void TakeRecipe(const fs::path& path, RecipeFiles& files) {
    const std::string name = path.filename().string();
    // The minigame name is matched on the whole file name before stem parsing, since its stem has
    // no number.
    if (name == kMinigameRecipeName) {
        files.minigame = path;
        return;
    }
    const std::optional<int32_t> number = ParseAdventureStem(path.stem().string());
    if (!number) {
        ThrowException(path.string() + ": a recipe is named \"<number>_<words>.xml\" or \"" +
                       kMinigameRecipeName + "\".");
    }
    // emplace keeps the first path for a number, so for "3_a.xml" and "3_b.xml" the message names
    // whichever the directory listing gave first.
    const auto [known, added] = files.adventure.emplace(*number, path);
    if (!added) {
        ThrowException(path.string() + ": level " + std::to_string(*number) + " is also made by " +
                       known->second.filename().string() + ".");
    }
}

RecipeFiles ListRecipes(const fs::path& folder) {
    if (!fs::is_directory(folder)) {
        ThrowException("The recipe folder " + folder.string() + " does not exist.");
    }
    RecipeFiles files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // Subfolders and files without ".xml" are skipped silently.
        if (entry.is_regular_file() && entry.path().extension() == ".xml") {
            TakeRecipe(entry.path(), files);
        }
    }
    if (files.adventure.empty()) {
        ThrowException("The recipe folder " + folder.string() + " holds no adventure level.");
    }
    // Because the map is sorted, a gap shows as the first number that differs from its position:
    // with 1, 2 and 4, expected is 3 when 4 is reached, and the message names 4's file.
    int32_t expected = 1;
    for (const auto& [number, path] : files.adventure) {
        if (number != expected) {
            ThrowException("The recipe folder " + folder.string() + " has no level " +
                           std::to_string(expected) + " before " + path.filename().string() + ".");
        }
        ++expected;
    }
    if (files.minigame.empty()) {
        ThrowException("The recipe folder " + folder.string() + " has no " + kMinigameRecipeName + ".");
    }
    return files;
}

void WriteText(const fs::path& path, const std::string& text) {
    // Binary mode writes "\n" unchanged on every platform, and trunc replaces an older level file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), std::streamsize(text.size()));
    // A file that failed to open leaves the stream failed, so this one test also covers open and
    // write errors.
    if (!file.flush()) {
        ThrowException("Cannot write " + path.string() + ".");
    }
}

std::string DescribeLevel(const std::string& fileName, const std::string& recipeName,
                          const LevelRecipe& recipe) {
    // Counts for the log line: real cells, the sum of tile layers and of chains, and the building
    // stones.
    int32_t cells = 0;
    int32_t tiles = 0;
    int32_t chains = 0;
    int32_t stones = 0;
    for (const RecipeCell& cell : recipe.cells) {
        cells += cell.real ? 1 : 0;
        tiles += cell.tileLayers;
        chains += cell.chains;
        stones += cell.buildingStone ? 1 : 0;
    }
    std::ostringstream line;
    line << fileName << " from " << recipeName << ": " << recipe.width << " x " << recipe.height << ", "
         << cells << " cells, " << tiles << " tile layers, " << chains << " chains, " << stones
         << " building stones" << (recipe.minigame ? ", minigame" : "");
    return line.str();
}

void BuildLevel(const fs::path& recipePath, int32_t fileNumber, bool minigame, const fs::path& outputFolder,
                std::ostream& log) {
    const std::string recipeName = recipePath.filename().string();
    const LevelRecipe recipe =
        ReadLevelRecipe(*XmlFactory::LoadFromFile(recipePath.string()), recipePath.string(), minigame);
    const std::string fileName = GetLevelFileName(fileNumber);
    const std::string levelText = WriteLevelFile(recipe, recipeName);
    // The play check runs before the write, so a level that could not be finished is never written
    // to disk.
    CheckLevelPlayable(levelText, recipePath.string());
    WriteText(outputFolder / fileName, levelText);
    log << DescribeLevel(fileName, recipeName, recipe) << "\n";
}

}  // namespace

// setw pads to at least three digits: 7 gives "Level_007.xml", and 1234 gives "Level_1234.xml".
std::string GetLevelFileName(int32_t fileNumber) {
    std::ostringstream name;
    name << "Level_" << std::setw(3) << std::setfill('0') << fileNumber << ".xml";
    return name.str();
}

void BuildLevels(const std::string& recipeFolder, const std::string& outputFolder, std::ostream& log) {
    // The folder is listed and validated first, so a bad recipe folder throws before any output
    // folder is created.
    const RecipeFiles files = ListRecipes(recipeFolder);
    std::error_code failure;
    fs::create_directories(outputFolder, failure);
    if (failure) {
        ThrowException("Cannot create " + outputFolder + ": " + failure.message() + ".");
    }
    for (const auto& [number, path] : files.adventure) {
        BuildLevel(path, number, false, outputFolder, log);
    }
    // With 12 adventure levels, the minigame becomes Level_013.xml.
    const int32_t minigameNumber = static_cast<int32_t>(files.adventure.size()) + 1;
    BuildLevel(files.minigame, minigameNumber, true, outputFolder, log);
}

}  // namespace kol::impl
