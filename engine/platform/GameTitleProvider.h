#pragma once

#include <string>

#include "engine/core/base/Hook.h"

namespace kol {

// Answers the game's title, which names the engine's window class.
class GameTitleProvider {
public:
    virtual ~GameTitleProvider() = default;
    virtual std::string GetGameTitle() const = 0;
};

// The program installs its title at start-up; the null answer is an empty
// title.
Hook<const GameTitleProvider>& GetGameTitleProviderHook();
std::string GetGameTitle();

}  // namespace kol
