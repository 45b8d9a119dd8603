#pragma once

#include "engine/core/app/Player.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

class PlayerManager;

// Told about changes of the player list and of the active player. Every
// operation does nothing unless overridden.
class PlayerManagerEventSink {
public:
    // The list was read again after the application data storage moved.
    virtual void OnPlayersReloaded(PlayerManager& /*manager*/) {}
    // Another player became active (the manager's active player); the
    // previous one is passed so that what belongs to it can still be stored.
    virtual void OnActivePlayerChanged(PlayerManager& /*manager*/,
                                       const RefCounterPtr<Player>& /*previous*/) {}
    virtual void OnPlayerCreated(PlayerManager& /*manager*/, const RefCounterPtr<Player>& /*player*/) {}
    virtual void OnPlayerRemoved(PlayerManager& /*manager*/, const RefCounterPtr<Player>& /*player*/) {}

protected:
    ~PlayerManagerEventSink() = default;
};

}  // namespace kol
