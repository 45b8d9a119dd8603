#pragma once

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/app/PlayerManagerEventSink.h"
#include "engine/core/base/EventSubscription.h"

namespace kol {

// Keeps each player's stored language up to date: a final language change is
// written to the active player, a new player gets the current language, and a
// player who becomes active brings back the language stored for them.
class PersistLocaleSentry : public LocaleEventSink, public PlayerManagerEventSink {
public:
    // Subscribes to the locale and the player manager.
    PersistLocaleSentry();
    PersistLocaleSentry(const PersistLocaleSentry&) = delete;
    PersistLocaleSentry& operator=(const PersistLocaleSentry&) = delete;

    void OnLanguageChanged(Locale& locale, bool temporary) override;
    void OnActivePlayerChanged(PlayerManager& manager, const RefCounterPtr<Player>& previous) override;
    void OnPlayerCreated(PlayerManager& manager, const RefCounterPtr<Player>& player) override;

private:
    EventSubscription localeSubscription_;
    EventSubscription playerSubscription_;
};

}  // namespace kol
