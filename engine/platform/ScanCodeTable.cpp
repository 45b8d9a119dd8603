#include "engine/platform/ScanCodeTable.h"

#include <array>

namespace kol::impl {

namespace {

constexpr std::array<ScanCodeRow, 94> kRows = {{
    {0, 1, false},   // Escape
    {1, 59, false},  // F1 to F8
    {2, 60, false},  {3, 61, false},  {4, 62, false},  {5, 63, false},
    {6, 64, false},  {7, 65, false},  {8, 66, false},  {9, 41, false},  // grave accent
    {10, 2, false},                                                     // 1 to 9, 0, minus, equals
    {11, 3, false},  {12, 4, false},  {13, 5, false},  {14, 6, false},
    {15, 7, false},  {16, 8, false},  {17, 9, false},  {18, 10, false},
    {19, 11, false}, {20, 12, false}, {21, 13, false}, {22, 14, false},  // Backspace
    {23, 15, false},                                                     // Tab
    {24, 16, false},                                                     // Q W E R T Y U I O P
    {25, 17, false}, {26, 18, false}, {27, 19, false}, {28, 20, false},
    {29, 21, false}, {30, 22, false}, {31, 23, false}, {32, 24, false},
    {33, 25, false}, {34, 26, false},  // left and right bracket
    {35, 27, false}, {36, 43, false},  // backslash
    {37, 30, false},                   // A S D F G H J K L
    {38, 31, false}, {39, 32, false}, {40, 33, false}, {41, 34, false},
    {42, 35, false}, {43, 36, false}, {44, 37, false}, {45, 38, false},
    {46, 39, false},                   // semicolon, apostrophe
    {47, 40, false}, {48, 28, false},  // Enter
    {49, 44, false},                   // Z X C V B N M
    {50, 45, false}, {51, 46, false}, {52, 47, false}, {53, 48, false},
    {54, 49, false}, {55, 50, false}, {56, 51, false},  // comma, full stop, slash
    {57, 52, false}, {58, 53, false}, {59, 42, false},  // Shift, left and right
    {59, 54, false}, {60, 29, false},                   // Control, left and right
    {60, 29, true},  {61, 56, false},                   // Alt, left and right
    {61, 56, true},  {63, 57, false},                   // Space
    {64, 55, true},                                     // Print Screen
    {65, 69, false},                                    // Pause
    {66, 82, true},  // Insert, Delete, Page Up, Page Down, Home, End, Left, Right, Up, Down
    {67, 83, true},  {68, 73, true},  {69, 81, true},  {70, 71, true},
    {71, 79, true},  {72, 75, true},  {73, 77, true},  {74, 72, true},
    {75, 80, true},  {76, 53, true},                    // keypad slash
    {77, 55, false},                                    // keypad asterisk
    {78, 74, false},                                    // keypad minus
    {79, 71, false},                                    // keypad 7, 8, 9
    {80, 72, false}, {81, 73, false}, {82, 78, false},  // keypad plus
    {83, 75, false},                                    // keypad 4, 5, 6
    {84, 76, false}, {85, 77, false}, {86, 79, false},  // keypad 1, 2, 3
    {87, 80, false}, {88, 81, false}, {89, 28, true},   // keypad Enter
    {90, 82, false},                                    // keypad 0, keypad decimal point
    {91, 83, false},
}};

}  // namespace

std::span<const ScanCodeRow> ScanCodeTable() {
    return kRows;
}

std::optional<EngineKeyCode> FindEngineKey(int scanCode, bool extended) {
    for (const ScanCodeRow& row : kRows) {
        if (row.scanCode == scanCode && row.extended == extended) {
            return row.key;
        }
    }
    return std::nullopt;
}

}  // namespace kol::impl
