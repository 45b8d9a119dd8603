/*
 * Reads the boards the play log tells and picks moves on them as a player would. A board line
 * holds rows split by '/' and cells split by spaces, and Parse turns them into LoggedCells row by
 * row. ChooseMove tries every swap of neighbours, finds the lines of three or more that the swap
 * makes, and keeps the swap with the best score. That score weighs tile layers, goal symbols and
 * cleared cells under the stone. ChooseMinigameMove falls back to pushing a symbol sideways into
 * an empty cell and letting the board fall, and then to any swap of two movable cells.
 */
#include "game/shell/testing/LoggedBoard.h"

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <utility>

#include "engine/core/base/StringUtils.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion::testing {

namespace {

// A run of this many equal symbols in a row or a column makes a line.
constexpr int32_t kLineLength = 3;
// What a tile layer under a line weighs against a cell taken from under the stone.
constexpr int32_t kTileWeight = 10;
// What a goal symbol of the minigame in a line weighs against any other symbol.
constexpr int32_t kGoalWeight = 1;

[[noreturn]] void Refuse(const std::string& text, const std::string& problem) {
    throw std::runtime_error("The board \"" + text + "\": " + problem);
}

LoggedCell ParseCell(const std::string& token, const std::string& text) {
    // '#' gives the empty LoggedCell, the same one that At gives outside the board.
    if (token == "#") {
        return {};
    }
    // A cell is its symbol's number, then optionally t and its tile layers, then c and its chains:
    // "4t2c1" is symbol 4 with two tile layers and one chain, while "4" alone has neither.
    static const std::regex cellForm("(\\d+)(?:t(\\d+))?(?:c(\\d+))?");
    std::smatch parts;
    if (!std::regex_match(token, parts, cellForm)) {
        Refuse(text, "\"" + token + "\" is no cell");
    }
    LoggedCell cell;
    cell.real = true;
    cell.symbol = std::stoi(parts[1].str());
    cell.tiles = parts[2].matched ? std::stoi(parts[2].str()) : 0;
    cell.chains = parts[3].matched ? std::stoi(parts[3].str()) : 0;
    return cell;
}

// A symbol that lines are made of; jokers and the stone make none.
bool MakesLines(const LoggedCell& cell) {
    return cell.real && IsSymbol(cell.symbol) && !IsJoker(cell.symbol) && cell.symbol != Symbol::Stone;
}

bool IsMovable(const LoggedCell& cell) {
    // A chain count above zero keeps a symbol from being swapped or falling.
    return cell.real && IsSymbol(cell.symbol) && cell.chains == 0;
}

// A cell of the board that a symbol can move into.
bool IsEmpty(const LoggedCell& cell) {
    return cell.real && cell.symbol == Symbol::Empty;
}

}  // namespace

int CountOccurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search goes on past each match, so matches never overlap: "aaaa" holds "aa" twice.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

std::vector<std::string> FindLineEnds(const std::string& log, const std::string& lead) {
    std::vector<std::string> ends;
    for (size_t at = log.find(lead); at != std::string::npos; at = log.find(lead, at + lead.size())) {
        const size_t start = at + lead.size();
        // Each end runs to the next newline; on a last line with no newline, find gives npos and
        // substr takes the rest of the log.
        ends.push_back(log.substr(start, log.find('\n', start) - start));
    }
    return ends;
}

// The lines the log writes when a popup is shown and when it closes, for tests to wait on.
std::string Shown(const std::string& popup) {
    return "The popup " + popup + " is shown.";
}

std::string Closes(const std::string& popup) {
    return "The popup " + popup + " closes.";
}

LoggedBoard LoggedBoard::Parse(const std::string& text) {
    LoggedBoard board;
    for (const std::string& row : kol::SplitString(text, '/')) {
        std::vector<std::string> tokens = kol::SplitString(row, ' ');
        // Repeated spaces leave empty tokens, which are dropped here.
        std::erase(tokens, std::string());
        // The first row sets the width; each later row must match it, and an empty row is refused.
        if (board.width_ == 0) {
            board.width_ = static_cast<int32_t>(tokens.size());
        }
        if (tokens.empty() || static_cast<int32_t>(tokens.size()) != board.width_) {
            Refuse(text, "its rows differ in length");
        }
        for (const std::string& token : tokens) {
            board.cells_.push_back(ParseCell(token, text));
        }
    }
    if (board.cells_.empty()) {
        Refuse(text, "no cells");
    }
    return board;
}

LoggedCell LoggedBoard::At(const CellPosition& position) const {
    // Outside the board At answers the empty cell, so neighbour checks at the edges need no bounds
    // of their own.
    if (position.x < 0 || position.x >= width_ || position.y < 0 || position.y >= GetHeight()) {
        return {};
    }
    return cells_[IndexOf(position)];
}

size_t LoggedBoard::IndexOf(const CellPosition& position) const {
    // Cells are stored row by row: on a board 8 wide, (3, 2) sits at 2 * 8 + 3 = 19.
    return static_cast<size_t>(position.y * width_ + position.x);
}

void LoggedBoard::MoveSymbol(const CellPosition& from, const CellPosition& to) {
    // Only the symbols change places; tiles and chains stay with their cells.
    std::swap(cells_[IndexOf(from)].symbol, cells_[IndexOf(to)].symbol);
}

int32_t LoggedBoard::CountTileLayers() const {
    int32_t layers = 0;
    for (const LoggedCell& cell : cells_) {
        layers += cell.tiles;
    }
    return layers;
}

std::optional<CellPosition> LoggedBoard::FindStone() const {
    for (int32_t y = 0; y < GetHeight(); ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            if (At({x, y}).symbol == Symbol::Stone) {
                return CellPosition{x, y};
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> LoggedBoard::DrawShape() const {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < width_; ++x) {
            const LoggedCell cell = At({x, y});
            row += !cell.real ? '#' : cell.tiles > 0 ? 't' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<CellPosition> LoggedBoard::FindLinesAfterSwap(const CellPosition& a,
                                                          const CellPosition& b) const {
    // The swap is tried on a copy, so this board stays as it was told.
    if (!IsMovable(At(a)) || !IsMovable(At(b))) {
        return {};
    }
    LoggedBoard swapped = *this;
    std::swap(swapped.cells_[IndexOf(a)], swapped.cells_[IndexOf(b)]);
    return swapped.FindLines();
}

std::vector<CellPosition> LoggedBoard::FindLines() const {
    // A set, so a cell that lies in both a row line and a column line counts once.
    CellPositionSet covered;
    for (int32_t y = 0; y < GetHeight(); ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            const LoggedCell start = At({x, y});
            if (!MakesLines(start)) {
                continue;
            }
            // Only right and down are walked, from every start; a run that starts inside a longer
            // one is shorter and already covered.
            for (const CellPosition step : {CellPosition{1, 0}, CellPosition{0, 1}}) {
                std::vector<CellPosition> run{{x, y}};
                while (At(run.back() + step).real && At(run.back() + step).symbol == start.symbol) {
                    run.push_back(run.back() + step);
                }
                if (static_cast<int32_t>(run.size()) >= kLineLength) {
                    covered.insert(run.begin(), run.end());
                }
            }
        }
    }
    return {covered.begin(), covered.end()};
}

LoggedBoard LoggedBoard::Fallen() const {
    LoggedBoard fallen = *this;
    // Rows go from the bottom up, so a stack above a gap moves down one cell per pass; passes
    // repeat until nothing moves.
    for (bool moved = true; moved;) {
        moved = false;
        for (int32_t y = GetHeight() - 2; y >= 0; --y) {
            for (int32_t x = 0; x < width_; ++x) {
                const CellPosition above{x, y};
                const CellPosition below{x, y + 1};
                if (IsMovable(fallen.At(above)) && IsEmpty(fallen.At(below))) {
                    fallen.MoveSymbol(above, below);
                    moved = true;
                }
            }
        }
    }
    return fallen;
}

int32_t LoggedBoard::TallestColumn() const {
    // The height runs from the topmost row that holds a symbol down to the bottom: on a board 9
    // high, a symbol in row 2 gives 7.
    for (int32_t y = 0; y < GetHeight(); ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            if (IsSymbol(At({x, y}).symbol)) {
                return GetHeight() - y;
            }
        }
    }
    return 0;
}

std::optional<CellPositionPair> LoggedBoard::ChooseMove() const {
    std::optional<CellPositionPair> best;
    // The score, then the lowest row the lines reach: lines low on the board
    // stir the cells near the bottom, where the stone has to go.
    std::pair<int32_t, int32_t> bestScore{-1, -1};
    // Pairs compare the score first: (3, 5) beats (2, 8), and on equal scores (3, 6) beats (3, 5);
    // any swap that makes lines beats the start of (-1, -1).
    for (int32_t y = 0; y < GetHeight(); ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            for (const CellPosition step : {CellPosition{1, 0}, CellPosition{0, 1}}) {
                const CellPosition a{x, y};
                // b may lie past the right or bottom edge, where At answers the empty LoggedCell.
                const CellPosition b = a + step;
                const std::vector<CellPosition> lines = FindLinesAfterSwap(a, b);
                if (lines.empty()) {
                    continue;
                }
                const int32_t lowest =
                    std::max_element(lines.begin(), lines.end(),
                                     [](const CellPosition& l, const CellPosition& r) { return l.y < r.y; })
                        ->y;
                const std::pair<int32_t, int32_t> score{Score(a, b, lines), lowest};
                // Strictly greater, so among equal scores the first swap found, scanning from the
                // top left, is kept.
                if (score > bestScore) {
                    best = CellPositionPair{a, b};
                    bestScore = score;
                }
            }
        }
    }
    return best;
}

std::optional<CellPositionPair> LoggedBoard::ChooseMinigameMove() const {
    if (std::optional<CellPositionPair> swap = ChooseMove()) {
        return swap;
    }
    std::optional<CellPositionPair> best;
    // The lines' score, then how low the tallest column stands afterwards.
    std::pair<int32_t, int32_t> bestScore{-1, 0};
    for (int32_t y = 0; y < GetHeight(); ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            const CellPosition from{x, y};
            // Pushes go only sideways; the fall afterwards is what may bring symbols into a line.
            for (const CellPosition to : {CellPosition{x - 1, y}, CellPosition{x + 1, y}}) {
                if (!IsMovable(At(from)) || !IsEmpty(At(to))) {
                    continue;
                }
                LoggedBoard pushed = *this;
                pushed.MoveSymbol(from, to);
                const LoggedBoard fallen = pushed.Fallen();
                const std::vector<CellPosition> lines = fallen.FindLines();
                // The 1 + puts any push that makes lines above every push that makes none, even
                // when Score gives 0; the height is negated, so lower stacks rank higher.
                const std::pair<int32_t, int32_t> score{lines.empty() ? 0 : 1 + fallen.Score(from, to, lines),
                                                        -fallen.TallestColumn()};
                if (score > bestScore) {
                    best = CellPositionPair{from, to};
                    bestScore = score;
                }
            }
        }
    }
    return best ? best : ChooseRefusedSwap();
}

// The board drops new symbols as time goes, and a swap the game sends back
// has it told again.
std::optional<CellPositionPair> LoggedBoard::ChooseRefusedSwap() const {
    for (int32_t y = 0; y < GetHeight(); ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            const CellPosition from{x, y};
            for (const CellPosition to : {CellPosition{x + 1, y}, CellPosition{x, y + 1}}) {
                // The first pair of movable neighbours found from the top left is answered,
                // whether or not it makes lines.
                if (IsMovable(At(from)) && IsMovable(At(to))) {
                    return CellPositionPair{from, to};
                }
            }
        }
    }
    return std::nullopt;
}

int32_t LoggedBoard::Score(const CellPosition& a, const CellPosition& b,
                           const std::vector<CellPosition>& lines) const {
    int32_t score = 0;
    for (const CellPosition& cell : lines) {
        // Tile layers weigh ten times a goal symbol: a line over two tile layers scores 20, and a
        // goal symbol in it adds 1.
        score += kTileWeight * At(cell).tiles;
        if (At(cell).symbol == GameStateAdventure::kMinigameGoalSymbol) {
            score += kGoalWeight;
        }
    }
    const std::optional<CellPosition> stone = FindStone();
    if (!stone) {
        return score;
    }
    // A swap of the stone with the cell under it moves it down at once.
    if (a == *stone && b.y > a.y) {
        ++score;
    }
    // Each line cell below the stone in its column adds 1, as clearing it leaves room for the
    // stone to fall.
    score += static_cast<int32_t>(std::count_if(lines.begin(), lines.end(), [&](const CellPosition& cell) {
        return cell.x == stone->x && cell.y > stone->y;
    }));
    return score;
}

}  // namespace Ombrion::testing
