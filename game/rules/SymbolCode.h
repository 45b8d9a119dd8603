#pragma once

#include <cstdint>

namespace Ombrion {

// What a cell holds. Every code of at least 100 is a symbol that can move;
// two symbols match when their codes are equal.
using SymbolCode = int32_t;

namespace Symbol {
inline constexpr SymbolCode Empty = 0;
// Never matches, falls or moves; collected beside a match, by a joker or a tool.
inline constexpr SymbolCode BuildingStone = 1;
inline constexpr SymbolCode FirstSymbol = 100;
// The two joker kinds: never part of a line, fired when swapped.
inline constexpr SymbolCode JokerM4 = 401;
inline constexpr SymbolCode JokerM5 = 402;
// The stone that must reach the bottom of the board; falls and matches like a symbol.
inline constexpr SymbolCode Stone = 403;
// The highest code the game uses.
inline constexpr SymbolCode LastSymbol = Stone;
}  // namespace Symbol

inline bool IsSymbol(SymbolCode code) {
    return code >= Symbol::FirstSymbol;
}
inline bool IsJoker(SymbolCode code) {
    return code == Symbol::JokerM4 || code == Symbol::JokerM5;
}
// A code that generators may drop: a symbol the game knows, but no joker
// (jokers are earned, never dropped).
inline bool IsGeneratorSymbol(SymbolCode code) {
    return IsSymbol(code) && code <= Symbol::LastSymbol && !IsJoker(code);
}

}  // namespace Ombrion
