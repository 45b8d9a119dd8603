#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/CellPosition.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion::testing {

inline constexpr const char* kTutorialPopup = "project/Popups/Tutorial";
inline constexpr const char* kBoardHolds = "The board holds: ";

int CountOccurrences(const std::string& text, const std::string& part);
// What follows the first occurrence of the lead in each line of the log that holds it.
std::vector<std::string> FindLineEnds(const std::string& log, const std::string& lead);
// The play log's "The popup <layout> is shown." and "The popup <layout> closes."
std::string Shown(const std::string& popup);
std::string Closes(const std::string& popup);

// One slot of a board as the play log tells it.
struct LoggedCell {
    // False for a slot without a cell to play on.
    bool real = false;
    SymbolCode symbol = Symbol::Empty;
    int32_t tiles = 0;
    int32_t chains = 0;

    friend bool operator==(const LoggedCell&, const LoggedCell&) = default;
};

// A board read back from the text after "The board holds: " in the play log
// of the game or of kolboard, as the whole-program tests of the adventure read
// it to choose their moves the way a player would: from what the board shows.
class LoggedBoard {
public:
    // Throws std::runtime_error, naming the text, for text of another form.
    static LoggedBoard Parse(const std::string& text);

    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return static_cast<int32_t>(cells_.size()) / width_; }
    // The slot; a slot outside the grid is no real cell.
    LoggedCell At(const CellPosition& position) const;
    int32_t CountTileLayers() const;
    std::optional<CellPosition> FindStone() const;
    // The slots that hold a real cell and those with tile layers, in text
    // form ('#' none, 't' tiled, '.' plain), one row each: the level's shape
    // whatever the symbols.
    std::vector<std::string> DrawShape() const;

    // The cells of the lines that swapping the two movable neighbours would
    // make; none when the swap makes none or cannot be made.
    std::vector<CellPosition> FindLinesAfterSwap(const CellPosition& a, const CellPosition& b) const;
    // The swap that brings the level nearest its end: while tile layers are
    // left, one whose lines cover the most of them; once the stone is on the
    // board, one that moves it down or takes the most cells from under it; on
    // the minigame's board, one whose lines take the most of its goal symbol.
    // Among equals, the swap whose lines reach lowest on the board. None when
    // no swap makes a line.
    std::optional<CellPositionPair> ChooseMove() const;
    // The minigame's move: ChooseMove's swap, else, where no swap makes a
    // line, a symbol pushed sideways into the empty cell beside it, the push
    // whose symbols, once fallen, make the best line, else the one that
    // lowers the tallest column; where no symbol can go sideways, a swap of
    // the first two neighbouring symbols, which the game refuses while new
    // symbols come down. None when no two neighbouring symbols can move.
    std::optional<CellPositionPair> ChooseMinigameMove() const;

private:
    std::optional<CellPositionPair> ChooseRefusedSwap() const;
    int32_t Score(const CellPosition& a, const CellPosition& b, const std::vector<CellPosition>& lines) const;
    // The cells of the lines the board holds.
    std::vector<CellPosition> FindLines() const;
    size_t IndexOf(const CellPosition& position) const;
    // Exchanges the two cells' symbols; their tiles and chains stay.
    void MoveSymbol(const CellPosition& from, const CellPosition& to);
    // The board once every symbol has fallen onto the one under it, as on the minigame's board.
    LoggedBoard Fallen() const;
    // The rows from the highest symbol down to the bottom; 0 for a board without one.
    int32_t TallestColumn() const;

    int32_t width_ = 0;
    std::vector<LoggedCell> cells_;
};

}  // namespace Ombrion::testing
