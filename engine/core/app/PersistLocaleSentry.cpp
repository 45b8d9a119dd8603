/*
 * Stores the display language per player by listening to the locale and the player manager: final
 * language changes go to the active player, new players get the current language, and an activated
 * player's stored language is applied.
 */
#include "engine/core/app/PersistLocaleSentry.h"

#include "engine/core/app/Locale.h"
#include "engine/core/app/PersistLocale.h"
#include "engine/core/app/PlayerManager.h"

namespace kol {

PersistLocaleSentry::PersistLocaleSentry()
    : localeSubscription_(Locale::GetInstance()->GetListeners(), this),
      playerSubscription_(*PlayerManager::GetInstance(), this) {}

// Temporary changes are not stored, so the active player keeps the last final language.
void PersistLocaleSentry::OnLanguageChanged(Locale& locale, bool temporary) {
    if (!temporary) {
        PersistLocale::WritePlayerLanguage(PlayerManager::GetInstance()->GetActivePlayer(),
                                           locale.GetCurrentLanguage());
    }
}

void PersistLocaleSentry::OnActivePlayerChanged(PlayerManager& manager,
                                                const RefCounterPtr<Player>& /*previous*/) {
    std::string language;
    // When nothing is stored for the new active player, the current language stays.
    if (PersistLocale::ReadPlayerLanguage(manager.GetActivePlayer(), language)) {
        Locale::GetInstance()->SetLanguage(language, false);
    }
}

void PersistLocaleSentry::OnPlayerCreated(PlayerManager& /*manager*/, const RefCounterPtr<Player>& player) {
    // Every new player starts with a stored language, so activating them later restores it.
    PersistLocale::WritePlayerLanguage(player, Locale::GetInstance()->GetCurrentLanguage());
}

}  // namespace kol
