#pragma once

#include <string>

#include "engine/core/base/Hook.h"
#include "engine/platform/GameTitleProvider.h"

namespace kol::testing {

// A game title of the test's own, installed while it lives.
class FixedGameTitle : public GameTitleProvider {
public:
    explicit FixedGameTitle(std::string title) : title_(std::move(title)) {}

    std::string GetGameTitle() const override { return title_; }

private:
    std::string title_;
    ScopedHook<const GameTitleProvider> installation_{GetGameTitleProviderHook(), *this};
};

}  // namespace kol::testing
