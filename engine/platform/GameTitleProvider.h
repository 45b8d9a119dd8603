#pragma once

#include <functional>
#include <string>

namespace kol {

// Answers the game's title, the "GameTitle" setting of the "framework" settings document.
using GameTitleProvider = std::function<std::string()>;

// Installs the provider the window code asks for the title; an empty one gives the empty
// title, as a missing setting does.
void SetGameTitleProvider(GameTitleProvider provider);
std::string GetGameTitle();

}  // namespace kol
