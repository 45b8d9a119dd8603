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

// Tests install a fixed title; the null answer is the "GameTitle" setting of
// the "framework" settings document.
Hook<const GameTitleProvider>& GetGameTitleProviderHook();
std::string GetGameTitle();

}  // namespace kol
