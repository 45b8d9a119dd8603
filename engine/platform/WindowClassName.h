#pragma once

#include <string>

#include "host/win/Types.h"

namespace kol::impl {

// The engine window's class name: "KOLone-Window " followed by the game's title, with
// every blank of the whole name made "_" ("KOLone-Window_Blue_Lagoon").
std::string MakeWindowClassName(const std::string& gameTitle);
// The class name for the title that the game title provider answers.
std::string MakeWindowClassName();

// The engine's window of this process or of another running instance of the game,
// found by its class name; none when no instance runs.
host::win::WindowHandle FindEngineWindow();

}  // namespace kol::impl
