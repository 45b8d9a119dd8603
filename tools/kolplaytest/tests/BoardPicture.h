#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/io/XmlFactory.h"
#include "game/rules/Field.h"

namespace Ombrion::testing {

inline const std::vector<SymbolCode> kModeSymbols{100, 101, 102, 103};
inline constexpr SymbolCode kBonusSymbol = 300;

// The playing copy of a level board of the test data, as the adventure makes it.
inline kol::RefCounterPtr<Field> LoadPlayingField(const std::string& name) {
    const kol::RefCounterPtr<kol::XmlNode> level =
        kol::XmlFactory::LoadFromFile(std::string(KOL_TEST_DATA_DIR) + "/" + name);
    return Field::Clone(*Field::FromLevel(*level, {}), kModeSymbols, kBonusSymbol);
}

// One character per cell, rows from y = 1 and columns from x = 1: 'A' to 'F'
// the symbols 100 to 105, lower case the same under a chain, 'J' the joker
// 401, '.' an empty real cell, '#' no real cell.
inline char CharOf(const Cell* cell) {
    if (cell == nullptr || !cell->IsReal()) {
        return '#';
    }
    if (cell->symbol == Symbol::Empty) {
        return '.';
    }
    const char letter = cell->symbol == Symbol::JokerM4 ? 'J' : static_cast<char>('A' + (cell->symbol - 100));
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
            const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            cell->symbol = c == '.' ? Symbol::Empty : upper == 'J' ? Symbol::JokerM4 : 100 + (upper - 'A');
            cell->lock = std::islower(static_cast<unsigned char>(c)) ? 1 : 0;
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

}  // namespace Ombrion::testing
