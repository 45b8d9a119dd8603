#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/MessageScreen.h"

namespace kol {

class LanguageScreen;
class ScreenManager;
class NewPlayerScreen;
class SelectPlayerScreen;
class SettingsScreen;

// The engine's ready-made screens, each under its name in the "Screens" or
// "Popups" folder of the document "framework".
enum class StandardScreenKind : int32_t {
    Loading = 0,
    Language = 1,
    LanguagePopup = 2,
    Menu = 3,
    Message = 4,
    HighScores = 5,
    Settings = 6,
    NewPlayer = 7,
    SelectPlayer = 8,
    Credits = 9,
};

// Finds the layout of a standard screen for the current form factor, builds
// the screen's class for it, and keeps one instance of each kind that its
// typed getter made, so that showing it again reuses it. The screen manager
// owns it and outlives it. Kinds whose screen classes the engine does not
// have yet find their layouts but build nothing.
class StandardScreenFactory {
public:
    static constexpr size_t kKindCount = 10;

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
    // cached); false, leaving out as it was, without a layout or a class.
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
    // Lets go of every cached screen; each is built anew when next asked for.
    void ClearCache();

private:
    // The screen of the kind, cached, as the class; false without one.
    template <typename T>
    bool CreateCachedScreen(StandardScreenKind kind, RefCounterPtr<T>& out);

    ScreenManager& manager_;
    std::array<ScreenRefCounterPtr<Screen>, kKindCount> cache_;
};

}  // namespace kol
