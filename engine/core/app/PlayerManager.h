#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/app/Guid.h"
#include "engine/core/app/Player.h"
#include "engine/core/app/PlayerManagerEventSink.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/ApplicationDataStorageEventSink.h"

namespace kol {

class XmlNode;

// The player profiles of this machine: the list kept in "PlayerManager.xml" in
// the user-data folder, the always-present default player and the active
// player. Main thread only; listeners are told synchronously.
class PlayerManager : public FrameworkSingleton,
                      public EventSourceT<PlayerManagerEventSink>,
                      public ApplicationDataStorageEventSink {
public:
    static PlayerManager* GetInstance() { return GetFrameworkSingleton<PlayerManager>(); }

    // Reads the list and follows the application data storage when it moves.
    PlayerManager();

    // Never null; the default player when no other is active.
    const RefCounterPtr<Player>& GetActivePlayer() const { return activePlayer_; }
    // Named "Default" with the all-zero id; never in the list.
    const RefCounterPtr<Player>& GetDefaultPlayer() const { return defaultPlayer_; }
    // In creation and file order.
    const std::vector<RefCounterPtr<Player>>& GetPlayers() const { return players_; }

    // Whether player data files are written compressed.
    bool GetPlayerDataCompression() const { return playerDataCompression_; }
    void SetPlayerDataCompression(bool compression);
    // Set when the last load found the list file unreadable or an entry bad.
    bool IsPlayerListDamaged() const { return playerListDamaged_; }
    // The number of players after the first load, raised by every creation
    // that makes the list longer.
    int GetHighestPlayerCount() const { return highestPlayerCount_; }

    // The application data storage's "UserData" folder.
    std::string GetUserDataFolder() const;

    // The player must be the default player or in the list. When the list
    // cannot be saved, the previous player stays active and the error passes on.
    void SetActivePlayer(const RefCounterPtr<Player>& player);
    // Adds a player with a new id; it does not become active. Names are unique
    // regardless of letter case. When the list cannot be saved, the player is
    // not added and the error passes on.
    RefCounterPtr<Player> CreatePlayer(const std::string& name);
    // Removes a listed player with its data folder; the default player cannot
    // be removed.
    void RemovePlayer(const RefCounterPtr<Player>& player);
    // The first player, listed ones before the default player, whose id equals
    // the given one or whose name equals the given one regardless of letter
    // case. False when neither is given or nothing matches.
    bool FindPlayer(const std::optional<std::string>& name, const std::optional<Guid>& id,
                    RefCounterPtr<Player>& out) const;

    void LoadPlayers();
    // Replaces the list file through the file system's safe save.
    void SavePlayers();

    void OnApplicationDataStorageChanged(ApplicationDataStorage& storage) override;

private:
    std::string GetPlayerListPath() const;
    void ReadPlayerEntries(const XmlNode& root);
    void ReadActivePlayer(const XmlNode& root);
    void KeepDamagedListFile();
    void LogPlayer(const char* what, const Player& player) const;

    bool playerDataCompression_ = false;
    bool playerListDamaged_ = false;
    // The list file could not be read at all; it is kept aside before the
    // next save replaces it.
    bool playerListUnreadable_ = false;
    int highestPlayerCount_ = 0;
    RefCounterPtr<Player> defaultPlayer_;
    RefCounterPtr<Player> activePlayer_;
    std::vector<RefCounterPtr<Player>> players_;
    ApplicationDataStorage* storage_;
    EventSubscription storageSubscription_;
};

}  // namespace kol
