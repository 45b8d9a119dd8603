#include "engine/platform/GameTitleProvider.h"

#include <mutex>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"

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
    return provider ? provider() : GetFrameworkSettings()->GetString("GameTitle");
}

}  // namespace kol
