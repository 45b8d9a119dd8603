/*
 * Reads a level for kolboard from a path. The bytes are read after checks on the file's kind and
 * size, then parsed as XML whose root must be "Level", and a document with "Tiles" is first turned
 * into a level file by kollevels' reader and writer. The board is then built from the level file's
 * "Field", and a board with no tile cell is refused. Each refusal throws kol::Exception with the
 * path before the problem.
 */
#include "tools/kolboard/BoardLevel.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/base/Exception.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/XmlNode.h"
#include "game/rules/CellTest.h"
#include "tools/kollevels/LevelBuilder.h"
#include "tools/kollevels/LevelFileWriter.h"
#include "tools/kollevels/LevelRecipeReader.h"

namespace Ombrion {

namespace {

namespace fs = std::filesystem;

// The problem follows the path and a colon, e.g. "a.xml: not a file.".
[[noreturn]] void Refuse(const std::string& path, const std::string& problem) {
    kol::ThrowException(path + ": " + problem);
}

// The file's bytes; only a regular file of a level's size is read, so that
// a folder or a device never is.
std::string ReadLevelBytes(const std::string& path) {
    std::error_code error;
    // The error_code overload turns a missing path or an unreadable status into the "no such
    // file." refusal instead of a filesystem exception.
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
        Refuse(path, "no such file.");
    }
    if (!fs::is_regular_file(status)) {
        Refuse(path, "not a file.");
    }
    const uintmax_t size = fs::file_size(path, error);
    // A size that cannot be read is refused with the same message as one above 4194304 bytes.
    if (error || size > kMaxBoardLevelBytes) {
        Refuse(path, "larger than a level file can be (" + std::to_string(kMaxBoardLevelBytes) + " bytes).");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        Refuse(path, "the file cannot be opened.");
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

kol::RefCounterPtr<kol::XmlNode> ParseDocument(const std::string& path, const std::string& bytes) {
    // The cast cannot truncate, since the bytes were checked against kMaxBoardLevelBytes when they
    // were read.
    kol::MemoryInputStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()), path);
    kol::RefCounterPtr<kol::XmlNode> root = kol::XmlFactory::LoadFromStream(stream);
    if (root->GetName() != "Level") {
        Refuse(path,
               "the root element is \"" + root->GetName() + "\", not \"Level\": no level file or recipe.");
    }
    return root;
}

// A recipe becomes the level file kollevels would write for it, read back.
kol::RefCounterPtr<kol::XmlNode> WriteRecipeAsLevelFile(const std::string& path, const kol::XmlNode& recipe) {
    // Only the file's name counts: a recipe named minigame.xml in any folder is read as the
    // minigame's board.
    const bool minigame = fs::path(path).filename() == kol::impl::kMinigameRecipeName;
    const std::string levelFile =
        kol::impl::WriteLevelFile(kol::impl::ReadLevelRecipe(recipe, path, minigame), path);
    kol::MemoryInputStream stream(levelFile.data(), static_cast<uint32_t>(levelFile.size()), path);
    return kol::XmlFactory::LoadFromStream(stream);
}

kol::RefCounterPtr<Field> ReadLevelFileBoard(const std::string& path, const kol::XmlNode& level) {
    kol::RefCounterPtr<kol::XmlNode> child;
    if (!level.FindChild("Field", child)) {
        Refuse(path, "neither \"Tiles\" (a recipe) nor \"Field\" (a level file) is there.");
    }
    // Errors in the field's form are thrown again with the path in front of their message.
    try {
        return Field::FromLevel(level, {});
    } catch (const kol::Exception& error) {
        Refuse(path, error.GetMessage());
    }
}

}  // namespace

kol::RefCounterPtr<Field> ReadBoardLevel(const std::string& path) {
    const kol::RefCounterPtr<kol::XmlNode> document = ParseDocument(path, ReadLevelBytes(path));
    kol::RefCounterPtr<kol::XmlNode> tiles;
    // A root with "Tiles" is taken as a recipe even if it also holds a "Field".
    const bool recipe = document->FindChild("Tiles", tiles);
    kol::RefCounterPtr<Field> board =
        ReadLevelFileBoard(path, recipe ? *WriteRecipeAsLevelFile(path, *document) : *document);
    // A built board in which no cell passes CellTestTile is refused.
    if (board->FindFirstCell(CellTestTile()) == nullptr) {
        Refuse(path, "the board has no cell to play on.");
    }
    return board;
}

}  // namespace Ombrion
