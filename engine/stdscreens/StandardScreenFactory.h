#pragma once

#include <array>
#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/StandardScreenKind.h"

namespace kol {

class LanguageScreen;
class MessageScreen;
class NewPlayerScreen;
class ScreenManager;
class SelectPlayerScreen;
class SettingsScreen;
class TModalScreen;

// Finds the layout of a standard screen for the current form factor, has the
// maker that the standard screen registry holds for its kind build it, and
// keeps one instance of each kind that its typed getter made, so that
// showing it again reuses it. The screen manager owns it and outlives it.
class StandardScreenFactory {
public:
    static constexpr size_t kKindCount = kStandardScreenKindCount;

    explicit StandardScreenFactory(ScreenManager& manager);
    StandardScreenFactory(const StandardScreenFactory&) = delete;
    StandardScreenFactory& operator=(const StandardScreenFactory&) = delete;

    // "Popups/<name>" or "Screens/<name>".
    static std::string GetKindFolder(StandardScreenKind kind);
    // The first layout that exists of "<base>_<form factor>", "<base>_mobile"
    // (not for "PC") and "<base>", base being "framework/<kind folder>". When
    // none does, logs "Standard screen is not found: <base>." and answers false.
    bool FindScreenLayout(StandardScreenKind kind, std::string& path) const;
    // The cached screen of the kind, else a new one of its layout (not
    // cached); false, leaving out as it was, without a layout or a maker.
    // What a screen's constructor throws passes through.
    bool CreateScreen(StandardScreenKind kind, ProgressInfo progress, ScreenRefCounterPtr<Screen>& out);
    // The message box's template, cached once made.
    bool CreateMessageScreen(RefCounterPtr<MessageScreen>& out);
    // The loading screen, cached once made, so that every loading reuses it.
    bool CreateLoadingScreen(ScreenRefCounterPtr<Screen>& out);
    // The language popup and the settings popup, each cached once made.
    bool CreateLanguagePopup(RefCounterPtr<LanguageScreen>& out);
    bool CreateSettingsScreen(RefCounterPtr<SettingsScreen>& out);
    // The player popups, cached once made.
    bool CreateNewPlayerScreen(RefCounterPtr<NewPlayerScreen>& out);
    bool CreateSelectPlayerScreen(RefCounterPtr<SelectPlayerScreen>& out);
    // The popup in which the player chooses or makes a profile: the
    // select-player popup while a profile exists (listed or active), else the
    // new-player popup, its cancel allowed and its name field holding the
    // text "DefaultPlayerName". Its result is OK once a player is active.
    bool CreatePlayerChoicePopup(RefCounterPtr<TModalScreen>& out);
    // Lets go of every cached screen; each is built anew when next asked for.
    void ClearCache();

private:
    // The screen of the kind, cached; false without one, or when it is not
    // of the class (the cache keeps it all the same).
    template <typename T>
    bool CreateCachedScreen(StandardScreenKind kind, RefCounterPtr<T>& out);

    ScreenManager& manager_;
    std::array<ScreenRefCounterPtr<Screen>, kKindCount> cache_;
};

}  // namespace kol
