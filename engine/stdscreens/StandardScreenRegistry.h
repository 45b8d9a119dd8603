#pragma once

#include <array>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenKind.h"

namespace kol {

// Builds a standard screen over the manager from the layout found for its kind.
using StandardScreenMaker = RefCounterPtr<Screen> (*)(ScreenManager& manager, const std::string& layoutPath,
                                                      ProgressInfo progress);

// The one place that maps the kinds of standard screens to the makers of
// their classes. Every standard screen registers its maker beside itself,
// through its Register function below; the registry calls each of them when
// it is made, so that a program linking the module statically leaves none
// out. A game, or a test, may put a maker of its own in a kind's place.
class StandardScreenRegistry : public FrameworkSingleton {
public:
    static StandardScreenRegistry* GetInstance() { return GetFrameworkSingleton<StandardScreenRegistry>(); }

    StandardScreenRegistry();

    void SetMaker(StandardScreenKind kind, StandardScreenMaker maker);
    // Null while the kind has none.
    StandardScreenMaker FindMaker(StandardScreenKind kind) const;

private:
    std::array<StandardScreenMaker, kStandardScreenKindCount> makers_{};
};

// The maker of a screen class built from the manager, or from its game
// context, with the layout path and the progress.
template <typename T>
RefCounterPtr<Screen> MakeStandardScreen(ScreenManager& manager, const std::string& layoutPath,
                                         ProgressInfo progress) {
    if constexpr (std::is_constructible_v<T, ScreenManager&, const std::string&, ProgressInfo>) {
        return MakeRef<T>(manager, layoutPath, std::move(progress));
    } else {
        return MakeRef<T>(manager.GetContextPtr(), layoutPath, std::move(progress));
    }
}

// Defined beside each screen.
void RegisterLoadingScreen(StandardScreenRegistry& registry);
void RegisterLanguageScreens(StandardScreenRegistry& registry);
void RegisterMenuScreen(StandardScreenRegistry& registry);
void RegisterMessageScreen(StandardScreenRegistry& registry);
void RegisterHighScoresScreen(StandardScreenRegistry& registry);
void RegisterSettingsScreen(StandardScreenRegistry& registry);
void RegisterNewPlayerScreen(StandardScreenRegistry& registry);
void RegisterSelectPlayerScreen(StandardScreenRegistry& registry);
void RegisterCreditsScreen(StandardScreenRegistry& registry);

}  // namespace kol
