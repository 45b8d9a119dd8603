/*
 * Keeps the title provider in a hook that starts with a provider answering an empty title, so
 * GetGameTitle can be called before the program installs its own.
 */
#include "engine/platform/GameTitleProvider.h"

namespace kol {

namespace {

class NoGameTitle : public GameTitleProvider {
public:
    std::string GetGameTitle() const override { return ""; }
};

const NoGameTitle noGameTitle;
constinit Hook<const GameTitleProvider> titleHook(noGameTitle);

}  // namespace

Hook<const GameTitleProvider>& GetGameTitleProviderHook() {
    return titleHook;
}

std::string GetGameTitle() {
    return titleHook.Get().GetGameTitle();
}

}  // namespace kol
