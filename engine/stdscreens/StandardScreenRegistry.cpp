/*
 * Fills the registry's per-kind table of makers when the singleton is built and then lets kinds be
 * replaced and looked up by their index.
 */
#include "engine/stdscreens/StandardScreenRegistry.h"

namespace kol {

// A later SetMaker for the same kind replaces an earlier one.
StandardScreenRegistry::StandardScreenRegistry() {
    RegisterLoadingScreen(*this);
    RegisterLanguageScreens(*this);
    RegisterMenuScreen(*this);
    RegisterMessageScreen(*this);
    RegisterHighScoresScreen(*this);
    RegisterSettingsScreen(*this);
    RegisterNewPlayerScreen(*this);
    RegisterSelectPlayerScreen(*this);
    RegisterCreditsScreen(*this);
}

void StandardScreenRegistry::SetMaker(StandardScreenKind kind, StandardScreenMaker maker) {
    // at() throws for a kind outside the table.
    makers_.at(static_cast<size_t>(kind)) = maker;
}

StandardScreenMaker StandardScreenRegistry::FindMaker(StandardScreenKind kind) const {
    return makers_.at(static_cast<size_t>(kind));
}

}  // namespace kol
