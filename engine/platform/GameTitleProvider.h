#pragma once

#include <functional>
#include <string>

namespace kol {

// Answers the game's title, the "GameTitle" setting of the "framework" settings document.
using GameTitleProvider = std::function<std::string()>;

// Replaces the way the window code learns the title (tests install a fixed one); an empty
// provider reads the setting again.
void SetGameTitleProvider(GameTitleProvider provider);
std::string GetGameTitle();

}  // namespace kol
