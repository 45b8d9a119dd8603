#include "engine/platform/GameTitleProvider.h"

#include <mutex>

namespace kol {

namespace {

std::mutex providerMutex;
GameTitleProvider installedProvider;

}  // namespace

void SetGameTitleProvider(GameTitleProvider provider) {
    std::lock_guard<std::mutex> lock(providerMutex);
    installedProvider = std::move(provider);
}

std::string GetGameTitle() {
    GameTitleProvider provider;
    {
        std::lock_guard<std::mutex> lock(providerMutex);
        provider = installedProvider;
    }
    return provider ? provider() : std::string();
}

}  // namespace kol
