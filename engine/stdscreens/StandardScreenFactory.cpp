/*
 * Builds the engine's standard screens from layouts in the settings store. A kind's table row
 * gives its folder and name; FindScreenLayout tries the form-factor layout, then the mobile one,
 * then the plain one; CreateScreen hands out a cached instance or has the registry's maker build a
 * new one. The typed getters store what they build in the per-kind cache and then cast it to the
 * class the caller wants, and ClearCache empties that cache.
 */
#include "engine/stdscreens/StandardScreenFactory.h"

#include <utility>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Log.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/stdscreens/LanguageScreen.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/NewPlayerScreen.h"
#include "engine/stdscreens/SelectPlayerScreen.h"
#include "engine/stdscreens/SettingsScreen.h"
#include "engine/stdscreens/StandardScreenRegistry.h"

namespace kol {
namespace {

// Every layout path starts under this settings document.
constexpr const char* kLayoutRoot = "framework";

// Gives a kind its layout name and whether it lives under "Popups/" rather than "Screens/".
struct KindRow {
    const char* name;
    bool popup;
};

// Indexed by the enum's value, so the rows must stay in the enum's order; Language and
// LanguagePopup share a name and differ only in folder, e.g. LanguagePopup gives
// "Popups/Language".
constexpr std::array<KindRow, StandardScreenFactory::kKindCount> kKinds = {{
    {"Loading", false},
    {"Language", false},
    {"Language", true},
    {"Menu", false},
    {"Message", true},
    {"HighScores", false},
    {"Settings", true},
    {"NewPlayer", true},
    {"SelectPlayer", true},
    {"Credits", false},
}};

// Only whether the node exists matters; the node found is dropped.
bool HasNode(const std::string& path) {
    RefCounterPtr<SettingsNode> node;
    return ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(path, node);
}

// The enum values run from 0 to 9, so each serves directly as an index into the table and the
// cache.
size_t IndexOf(StandardScreenKind kind) {
    return static_cast<size_t>(kind);
}

}  // namespace

StandardScreenFactory::StandardScreenFactory(ScreenManager& manager) : manager_(manager) {}

std::string StandardScreenFactory::GetKindFolder(StandardScreenKind kind) {
    // at() throws std::out_of_range for a value outside the table instead of reading past it.
    const KindRow& row = kKinds.at(IndexOf(kind));
    return std::string(row.popup ? "Popups/" : "Screens/") + row.name;
}

bool StandardScreenFactory::FindScreenLayout(StandardScreenKind kind, std::string& path) const {
    // For example, Settings gives "framework/Popups/Settings".
    const std::string base = std::string(kLayoutRoot) + "/" + GetKindFolder(kind);
    const int formFactor = PlatformSingleton::GetCurrentFormFactor();
    std::vector<std::string> candidates = {base + "_" + PlatformSingleton::GetFormFactor(formFactor).name};
    // Form factor 0 gets no "_mobile" candidate; any other tries "<base>_<name>", then
    // "<base>_mobile", then "<base>".
    if (formFactor != 0) {
        candidates.push_back(base + "_mobile");
    }
    candidates.push_back(base);
    // The first existing candidate wins, so a specific layout overrides the generic one.
    for (const std::string& candidate : candidates) {
        if (HasNode(candidate)) {
            path = candidate;
            return true;
        }
    }
    // The message names only the base, not each candidate tried.
    GetDebugLog(LogSeverityInfo) << "Standard screen is not found: " << base << ".";
    return false;
}

bool StandardScreenFactory::CreateScreen(StandardScreenKind kind, ProgressInfo progress,
                                         ScreenRefCounterPtr<Screen>& out) {
    // A cached screen is handed out again as it is; the progress argument is then unused.
    const ScreenRefCounterPtr<Screen>& cached = cache_.at(IndexOf(kind));
    if (cached) {
        out = cached.Hold();
        return true;
    }
    std::string path;
    if (!FindScreenLayout(kind, path)) {
        return false;
    }
    // Null when no Register function or SetMaker call has filled this kind.
    const StandardScreenMaker maker = StandardScreenRegistry::GetInstance()->FindMaker(kind);
    if (maker == nullptr) {
        return false;
    }
    // Nothing is cached here; only the typed getters and CreateLoadingScreen store what they get.
    out = maker(manager_, path, std::move(progress));
    return true;
}

template <typename T>
bool StandardScreenFactory::CreateCachedScreen(StandardScreenKind kind, RefCounterPtr<T>& out) {
    ScreenRefCounterPtr<Screen> screen;
    // Cached screens are always built with an empty progress.
    if (!CreateScreen(kind, ProgressInfo(), screen)) {
        return false;
    }
    // Cached before the type check, so a screen of the wrong class stays cached and each later
    // call fails the same cast without rebuilding; out is then left unchanged.
    cache_[IndexOf(kind)] = screen.Hold();
    auto* typed = dynamic_cast<T*>(screen.Get());
    if (typed == nullptr) {
        return false;
    }
    // out refers to the same object the cache holds.
    out = RefCounterPtr<T>(typed);
    return true;
}

bool StandardScreenFactory::CreateLanguagePopup(RefCounterPtr<LanguageScreen>& out) {
    return CreateCachedScreen(StandardScreenKind::LanguagePopup, out);
}

bool StandardScreenFactory::CreateSettingsScreen(RefCounterPtr<SettingsScreen>& out) {
    return CreateCachedScreen(StandardScreenKind::Settings, out);
}

bool StandardScreenFactory::CreateMessageScreen(RefCounterPtr<MessageScreen>& out) {
    return CreateCachedScreen(StandardScreenKind::Message, out);
}

bool StandardScreenFactory::CreateLoadingScreen(ScreenRefCounterPtr<Screen>& out) {
    // The loading screen is cached as a plain Screen, with no class check.
    if (!CreateScreen(StandardScreenKind::Loading, ProgressInfo(), out)) {
        return false;
    }
    cache_[IndexOf(StandardScreenKind::Loading)] = out.Hold();
    return true;
}

bool StandardScreenFactory::CreateNewPlayerScreen(RefCounterPtr<NewPlayerScreen>& out) {
    return CreateCachedScreen(StandardScreenKind::NewPlayer, out);
}

bool StandardScreenFactory::CreateSelectPlayerScreen(RefCounterPtr<SelectPlayerScreen>& out) {
    return CreateCachedScreen(StandardScreenKind::SelectPlayer, out);
}

bool StandardScreenFactory::CreatePlayerChoicePopup(RefCounterPtr<TModalScreen>& out) {
    const PlayerManager& players = *PlayerManager::GetInstance();
    // The select-player popup is chosen when any profile is listed or the active player has a
    // non-null id; otherwise the new-player popup.
    if (!players.GetPlayers().empty() || !players.GetActivePlayer()->GetId().IsNull()) {
        RefCounterPtr<SelectPlayerScreen> selectPlayer;
        if (!CreateSelectPlayerScreen(selectPlayer)) {
            return false;
        }
        out = selectPlayer;
        return true;
    }
    RefCounterPtr<NewPlayerScreen> newPlayer;
    if (!CreateNewPlayerScreen(newPlayer)) {
        return false;
    }
    // These settings are applied on every call because the popup may come from the cache with the
    // state of an earlier showing; UpdateButtons runs after the name is set so the buttons see it.
    newPlayer->SetCancelAllowed(true);
    newPlayer->SetInitialName(GetText("DefaultPlayerName"));
    newPlayer->GetNameField().SetText(newPlayer->GetInitialName());
    newPlayer->UpdateButtons();
    out = newPlayer;
    return true;
}

void StandardScreenFactory::ClearCache() {
    // Only the cache's references are dropped; a screen still held elsewhere lives on.
    for (ScreenRefCounterPtr<Screen>& screen : cache_) {
        screen.Reset();
    }
}

}  // namespace kol
