#include "engine/platform/GameTitleProvider.h"

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"

namespace kol {

namespace {

class SettingsGameTitle : public GameTitleProvider {
public:
    std::string GetGameTitle() const override { return GetFrameworkSettings()->GetString("GameTitle"); }
};

const SettingsGameTitle settingsGameTitle;
constinit Hook<const GameTitleProvider> titleHook(settingsGameTitle);

}  // namespace

Hook<const GameTitleProvider>& GetGameTitleProviderHook() {
    return titleHook;
}

std::string GetGameTitle() {
    return titleHook.Get().GetGameTitle();
}

}  // namespace kol
