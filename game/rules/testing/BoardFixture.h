#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/XmlNode.h"
#include "game/rules/Field.h"
#include "game/rules/MatchList.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/rules/MatchLogicTuning.h"

namespace Ombrion::testing {

// The symbols of the test boards: the mode's four and the bonus symbol.
inline constexpr SymbolCode kBonusSymbol = 300;
inline const std::vector<SymbolCode> kPlayingSymbols{100, 101, 102, 103, kBonusSymbol};

// The rules' default joker thresholds (a line of three earns joker 401, four
// cells or more joker 402), given to the logic by every rule test so that
// none depends on the settings.
inline constexpr MatchLogicTuning kTestTuning{3, 4};

// A document of the including test program's tests/data folder.
inline kol::RefCounterPtr<kol::XmlNode> LoadTestDocument(const std::string& name) {
    return kol::XmlFactory::LoadFromFile(std::string(KOL_TEST_DATA_DIR) + "/" + name);
}

inline kol::RefCounterPtr<Field> LoadLevelField(const std::string& name) {
    return Field::FromLevel(*LoadTestDocument(name), {});
}

// The playing copy of a level board, as a game mode makes it.
inline kol::RefCounterPtr<Field> LoadPlayingField(const std::string& name) {
    const std::vector<SymbolCode> modeSymbols(kPlayingSymbols.begin(), kPlayingSymbols.end() - 1);
    return Field::Clone(*LoadLevelField(name), modeSymbols, kPlayingSymbols.back());
}

// Pictures of the real area of a board, one text per row from y = 1 and one
// character per column from x = 1: 'A' to 'E' are the symbols 100 to 104 and
// 'Z' the bonus symbol 300, their lower-case letters the same symbols under
// chains (Paint puts one), 'J' and 'K' the jokers 401 and 402, 'S' the stone
// 403, 'o' a building stone, '.' an empty real cell and '#' a slot without a
// real cell.
inline bool IsChained(char c) {
    return std::islower(static_cast<unsigned char>(c)) && c != 'o';
}

inline SymbolCode SymbolOf(char c) {
    if (IsChained(c)) {
        return SymbolOf(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    switch (c) {
        case 'J':
            return Symbol::JokerM4;
        case 'K':
            return Symbol::JokerM5;
        case 'S':
            return Symbol::Stone;
        case 'Z':
            return kBonusSymbol;
        case 'o':
            return Symbol::BuildingStone;
        case '.':
            return Symbol::Empty;
        default:
            return 100 + (c - 'A');
    }
}

inline char LetterOf(SymbolCode symbol) {
    switch (symbol) {
        case Symbol::JokerM4:
            return 'J';
        case Symbol::JokerM5:
            return 'K';
        case Symbol::Stone:
            return 'S';
        case kBonusSymbol:
            return 'Z';
        default:
            return static_cast<char>('A' + (symbol - 100));
    }
}

inline char CharOf(const Cell* cell) {
    if (cell == nullptr || !cell->IsReal()) {
        return '#';
    }
    if (cell->symbol == Symbol::Empty) {
        return '.';
    }
    if (cell->symbol == Symbol::BuildingStone) {
        return 'o';
    }
    const char letter = LetterOf(cell->symbol);
    return cell->lock > 0 ? static_cast<char>(std::tolower(static_cast<unsigned char>(letter))) : letter;
}

inline void Paint(Field& field, const std::vector<std::string>& rows) {
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            const char c = rows[row][column];
            Cell* cell = field.GetCellAt({static_cast<int32_t>(column) + 1, static_cast<int32_t>(row) + 1});
            if (c == '#') {
                ASSERT_TRUE(cell == nullptr || !cell->IsReal()) << "row " << row << " column " << column;
                continue;
            }
            ASSERT_TRUE(cell != nullptr && cell->IsReal()) << "row " << row << " column " << column;
            cell->symbol = SymbolOf(c);
            cell->lock = IsChained(c) ? 1 : 0;
        }
    }
}

inline std::vector<std::string> Picture(const Field& field) {
    std::vector<std::string> rows;
    for (int32_t y = 1; y < field.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 1; x < field.GetWidth() - 1; ++x) {
            row += CharOf(field.GetCellAt({x, y}));
        }
        rows.push_back(row);
    }
    return rows;
}

// "from-to:symbol" per line, in list order.
inline std::string Describe(const MatchList& matches) {
    std::string text;
    for (const MatchLine& line : matches.GetLines()) {
        if (!text.empty()) {
            text += " ";
        }
        text += "(" + line.from.ToString() + ")-(" + line.to.ToString() + "):" + std::to_string(line.symbol);
    }
    return text;
}

// Writes every event as one text.
class RecordingSink : public MatchLogicEventSink {
public:
    void OnSymbolAppeared(MatchLogic&, const CellPosition& position) override {
        Add("SymbolAppeared " + position.ToString());
    }
    void OnStoneAppeared(MatchLogic&, const CellPosition& position) override {
        Add("StoneAppeared " + position.ToString());
    }
    void OnStoneReachedBottom(MatchLogic&, const CellPosition& position) override {
        Add("StoneReachedBottom " + position.ToString());
    }
    void OnSymbolMoved(MatchLogic&, const CellPositionPair& move) override {
        Add("SymbolMoved " + Pair(move));
    }
    void OnSymbolDestroyed(MatchLogic&, const DestroyedSymbol& destroyed) override {
        Add("SymbolDestroyed " + std::to_string(destroyed.symbol) + " at " +
            CellPosition{destroyed.x, destroyed.y}.ToString() +
            (destroyed.match != nullptr ? " combo " + std::to_string(destroyed.match->combo) : ""));
    }
    void OnJokerRunHit(MatchLogic&, SymbolCode symbol) override {
        Add("JokerRunHit " + std::to_string(symbol));
    }
    void OnSymbolRemoved(MatchLogic&, const CellPosition& position) override {
        Add("SymbolRemoved " + position.ToString());
    }
    void OnSwapDone(MatchLogic&, const SwapResult& swap) override {
        const std::string lines = Describe(*swap.matches);
        Add("SwapDone " + Pair({swap.from, swap.to}) + (lines.empty() ? "" : " " + lines));
    }
    void OnSwapRejected(MatchLogic&, const CellPositionPair& swap) override {
        Add("SwapRejected " + Pair(swap));
    }
    void OnSwapRefused(MatchLogic&, const CellPositionPair& swap) override {
        Add("SwapRefused " + Pair(swap));
    }
    void OnTileHit(MatchLogic&, const CellPosition& position) override {
        Add("TileHit " + position.ToString());
    }
    void OnChainHit(MatchLogic&, const CellPosition& position) override {
        Add("ChainHit " + position.ToString());
    }
    void OnBuildingStoneCollected(MatchLogic&, const CellPosition& position) override {
        Add("BuildingStoneCollected " + position.ToString());
    }
    void OnMatchesRemoved(MatchLogic&, const MatchRemoval& removal) override {
        Add("MatchesRemoved combo " + std::to_string(removal.combo) + " " + Describe(*removal.matches));
    }

    std::vector<std::string> events;

private:
    static std::string Pair(const CellPositionPair& pair) {
        return "(" + pair.from.ToString() + ")>(" + pair.to.ToString() + ")";
    }
    void Add(const std::string& event) { events.push_back(event); }
};

// The events whose text starts with the prefix.
inline std::vector<std::string> Select(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> selected;
    for (const std::string& event : events) {
        if (event.rfind(prefix, 0) == 0) {
            selected.push_back(event);
        }
    }
    return selected;
}

// The symbols of a board as the line rules see them, independent of the
// match logic: what a real cell that is not held holds, -1 elsewhere.
inline std::vector<std::vector<SymbolCode>> RunSymbols(const Field& field) {
    std::vector<std::vector<SymbolCode>> symbols(
        static_cast<size_t>(field.GetHeight()),
        std::vector<SymbolCode>(static_cast<size_t>(field.GetWidth()), -1));
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            const Cell* cell = field.GetCell({x, y});
            if (cell != nullptr && cell->IsReal() && !cell->IsHeld()) {
                symbols[static_cast<size_t>(y)][static_cast<size_t>(x)] = cell->symbol;
            }
        }
    }
    return symbols;
}

// Three equal symbols (no jokers) in a row or a column.
inline bool HasRunOfThree(const std::vector<std::vector<SymbolCode>>& symbols) {
    const auto at = [&](int64_t x, int64_t y) -> SymbolCode {
        if (y < 0 || y >= static_cast<int64_t>(symbols.size()) || x < 0 ||
            x >= static_cast<int64_t>(symbols[0].size())) {
            return -1;
        }
        return symbols[static_cast<size_t>(y)][static_cast<size_t>(x)];
    };
    for (int64_t y = 0; y < static_cast<int64_t>(symbols.size()); ++y) {
        for (int64_t x = 0; x < static_cast<int64_t>(symbols[0].size()); ++x) {
            const SymbolCode symbol = at(x, y);
            if (!IsSymbol(symbol) || IsJoker(symbol)) {
                continue;
            }
            if ((at(x + 1, y) == symbol && at(x + 2, y) == symbol) ||
                (at(x, y + 1) == symbol && at(x, y + 2) == symbol)) {
                return true;
            }
        }
    }
    return false;
}

inline bool HasLine(const Field& field) {
    return HasRunOfThree(RunSymbols(field));
}

// Some swap of two neighbouring movable cells makes three in a row.
inline bool HasMove(const Field& field) {
    std::vector<std::vector<SymbolCode>> symbols = RunSymbols(field);
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            const Cell* cell = field.GetCell({x, y});
            if (cell == nullptr || !cell->IsMovable()) {
                continue;
            }
            for (const CellPosition& step : {CellPosition{1, 0}, CellPosition{0, 1}}) {
                const Cell* other = field.GetCellAt(CellPosition{x, y} + step);
                if (other == nullptr || !other->IsMovable()) {
                    continue;
                }
                std::swap(symbols[static_cast<size_t>(y)][static_cast<size_t>(x)],
                          symbols[static_cast<size_t>(other->y)][static_cast<size_t>(other->x)]);
                const bool line = HasRunOfThree(symbols);
                std::swap(symbols[static_cast<size_t>(y)][static_cast<size_t>(x)],
                          symbols[static_cast<size_t>(other->y)][static_cast<size_t>(other->x)]);
                if (line) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Hands out the given values in turn, then zeros. While live it draws like
// the engine's generator instead (so that a starting board can be built),
// until Script gives it values.
class ScriptedRandom : public kol::RandomGenerator {
public:
    explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
    int Next() override {
        if (live) {
            return RandomGenerator::Next();
        }
        ++calls;
        return next_ < values_.size() ? values_[next_++] : 0;
    }
    void Script(std::vector<int> values) {
        live = false;
        values_ = std::move(values);
        next_ = 0;
        calls = 0;
    }
    bool live = false;
    int calls = 0;

private:
    std::vector<int> values_;
    size_t next_ = 0;
};

}  // namespace Ombrion::testing
