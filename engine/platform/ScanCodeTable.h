#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/platform/EngineKeyCode.h"

namespace kol::impl {

// One physical key position of the PC keyboard, as bits 16 to 24 of a key message's
// lParam name it, and the engine key code it stands for.
struct ScanCodeRow {
    EngineKeyCode key = 0;
    std::uint8_t scanCode = 0;
    bool extended = false;
};

// The 94 rows: one per key position the engine knows. Shift, Control and Alt have two
// rows each (left and right key); 62, 92 and 93 have none (93 is sent beside either Enter).
std::span<const ScanCodeRow> ScanCodeTable();

// The key of the first row with the scan code and extended flag; none for keys the
// engine does not know (F9 to F12, the lock keys, the Windows and menu keys).
std::optional<EngineKeyCode> FindEngineKey(int scanCode, bool extended);

}  // namespace kol::impl
