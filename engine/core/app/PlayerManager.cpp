/*
 * Keeps the list of player profiles, the default player and the active player, and stores them in
 * the list file under the user-data folder. Each change to the list or to the active player saves
 * the file first and undoes the change in memory when that save fails. Only after a successful
 * save are listeners told. Loading resets all state, skips bad entries and marks the list damaged;
 * a file that cannot be parsed at all is moved aside by the next save. A change of the application
 * data storage reloads the list.
 */
#include "engine/core/app/PlayerManager.h"

#include <algorithm>
#include <sstream>

#include "engine/core/app/GuidFactory.h"
#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/XmlNode.h"

namespace kol {

namespace {

constexpr const char* kDefaultPlayerName = "Default";

std::string ToText(const Guid& id) {
    return GuidFactory::GetInstance()->GuidToString(id);
}

// The all-zero id when the text is missing or no GUID.
Guid ReadGuid(const XmlNode& node, const std::string& key) {
    Guid id;
    GuidFactory::GetInstance()->GuidFromString(node.GetString(key), id);
    return id;
}

// The path with ".damaged" appended, or, when an earlier damaged list is kept
// there, the first free of ".2.damaged", ".3.damaged" and so on.
std::string FindFreeDamagedPath(const std::string& path) {
    FileSystem& files = *FileSystem::GetInstance();
    std::string candidate = path + ".damaged";
    // For a kept "PlayerManager.xml.damaged", the next free name tried is
    // "PlayerManager.xml.2.damaged", then ".3.damaged".
    for (int number = 2; files.Exists(candidate); ++number) {
        candidate = path + "." + IntToString(number) + ".damaged";
    }
    return candidate;
}

}  // namespace

PlayerManager::PlayerManager()
    : defaultPlayer_(new Player(Guid(), kDefaultPlayerName)),
      activePlayer_(defaultPlayer_),
      storage_(ApplicationDataStorage::GetInstance()) {
    // storage_ is set by now, so the list path can be built; the storage subscription is made only
    // after this first load.
    LoadPlayers();
    // The starting point of the count is the number of players read here.
    highestPlayerCount_ = static_cast<int>(players_.size());
    GetDebugLog(LogSeverityInfo) << "Active player: " << activePlayer_->GetName()
                                 << " Id: " << ToText(activePlayer_->GetId());
    storageSubscription_ = EventSubscription(*storage_, this);
}

void PlayerManager::SetPlayerDataCompression(bool compression) {
    playerDataCompression_ = compression;
    GetDebugLog(LogSeverityInfo) << "Player data compression changed: " << (compression ? 1 : 0);
}

std::string PlayerManager::GetUserDataFolder() const {
    return storage_->GetFilePath("UserData");
}

std::string PlayerManager::GetPlayerListPath() const {
    return GetUserDataFolder() + "/PlayerManager.xml";
}

void PlayerManager::SetActivePlayer(const RefCounterPtr<Player>& player) {
    // Choosing the active player again saves nothing and fires no event.
    if (player == activePlayer_) {
        return;
    }
    if (player != defaultPlayer_ && std::find(players_.begin(), players_.end(), player) == players_.end()) {
        ThrowInvalidArgument("PlayerManager::SetActivePlayer");
    }
    const RefCounterPtr<Player> previous = activePlayer_;
    activePlayer_ = player;
    try {
        SavePlayers();
    } catch (...) {
        // Undoes the switch so memory matches the list file that could not be written.
        activePlayer_ = previous;
        throw;
    }
    LogPlayer("Active player changed.", *activePlayer_);
    // Listeners get the previous player so that what belongs to it can still be stored.
    Fire(&PlayerManagerEventSink::OnActivePlayerChanged, *this, previous);
}

RefCounterPtr<Player> PlayerManager::CreatePlayer(const std::string& name) {
    RefCounterPtr<Player> existing;
    // The trimmed name is checked as the Player will store it; the default player is searched too,
    // so " default " is refused as a duplicate of "Default".
    if (FindPlayer(Player::TrimName(name), std::nullopt, existing)) {
        std::ostringstream message;
        message << "Error creating new player. Player with specified name already exist."
                << " Name = \"" << name << "\".";
        ThrowException(message);
    }
    // An empty or all-blank name passes the search and throws in the Player constructor, before
    // anything is added.
    const RefCounterPtr<Player> player = MakeRef<Player>(GuidFactory::GetInstance()->CreateGuid(), name);
    if (activePlayer_ == defaultPlayer_) {
        // Only while the default player is active does a new player inherit its left-handed
        // option.
        player->SetLeftHanded(defaultPlayer_->IsLeftHanded());
    }
    players_.push_back(player);
    try {
        SavePlayers();
    } catch (...) {
        // The new player is the last entry, so popping it restores the list as it was.
        players_.pop_back();
        throw;
    }
    LogPlayer("New player created.", *player);
    Fire(&PlayerManagerEventSink::OnPlayerCreated, *this, player);
    // Updated only after the save, so a failed creation leaves the count unchanged.
    highestPlayerCount_ = std::max(highestPlayerCount_, static_cast<int>(players_.size()));
    return player;
}

void PlayerManager::RemovePlayer(const RefCounterPtr<Player>& player) {
    // A copy, since the argument may be an entry of the list that is erased.
    const RefCounterPtr<Player> removed = player;
    // Null is not checked here; it is then refused below because it is never in the list.
    if (removed && removed == defaultPlayer_) {
        ThrowException("Error removing player. Default player can not be removed.");
    }
    // Only a listed player's folder is removed: another object with a listed
    // id must not take that player's data with it.
    if (std::find(players_.begin(), players_.end(), removed) == players_.end()) {
        ThrowInvalidArgument("PlayerManager::RemovePlayer");
    }
    if (removed == activePlayer_) {
        // Switching first saves the list with the default player active and fires its own event
        // before the removal.
        SetActivePlayer(defaultPlayer_);
    }
    const auto found = std::find(players_.begin(), players_.end(), removed);
    if (found != players_.end()) {
        players_.erase(found);
    }
    // The folder is removed before the list is saved, and listeners are told last.
    FileSystem::GetInstance()->RemoveDirectory(GetPlayerFolderPath(*removed));
    LogPlayer("Player removed.", *removed);
    SavePlayers();
    Fire(&PlayerManagerEventSink::OnPlayerRemoved, *this, removed);
}

bool PlayerManager::FindPlayer(const std::optional<std::string>& name, const std::optional<Guid>& id,
                               RefCounterPtr<Player>& out) const {
    if (!name && !id) {
        return false;
    }
    // The given name is lowered once; each candidate's name is lowered at comparison time.
    const std::string lowerName = name ? ToLowerUtf8(*name) : std::string();
    const auto matches = [&](const RefCounterPtr<Player>& player) {
        return (id && player->GetId() == *id) || (name && ToLowerUtf8(player->GetName()) == lowerName);
    };
    for (const RefCounterPtr<Player>& player : players_) {
        if (matches(player)) {
            out = player;
            return true;
        }
    }
    // The default player is matched last, so listed players win; its all-zero id means a search
    // for the zero id finds it.
    if (matches(defaultPlayer_)) {
        out = defaultPlayer_;
        return true;
    }
    return false;
}

void PlayerManager::LoadPlayers() {
    playerListDamaged_ = false;
    playerListUnreadable_ = false;
    players_.clear();
    // Every load starts from an empty list with the default player active, so a missing file
    // leaves exactly that state.
    activePlayer_ = defaultPlayer_;
    const std::string path = GetPlayerListPath();
    if (!FileSystem::GetInstance()->Exists(path)) {
        return;
    }
    RefCounterPtr<XmlNode> root;
    try {
        root = XmlFactory::LoadFromFile(path);
    } catch (const Exception&) {
        // The file stays as it is until the next save keeps it aside.
        playerListDamaged_ = true;
        // Unreadable also sets damaged, and the list stays empty.
        playerListUnreadable_ = true;
        return;
    }
    ReadPlayerEntries(*root);
    ReadActivePlayer(*root);
    if (playerListDamaged_) {
        // A damaged entry was dropped, so the list is rewritten with the entries that were read.
        SavePlayers();
    }
}

void PlayerManager::ReadPlayerEntries(const XmlNode& root) {
    RefCounterPtr<XmlNode> list;
    if (!root.FindChild("Players", list)) {
        return;
    }
    for (RefCounterPtr<XmlNode> entry = list->GetFirstChildElement(); entry;
         entry = entry->GetNextSiblingElement()) {
        // Elements other than Player are skipped without marking the list damaged.
        if (entry->GetName() != "Player") {
            continue;
        }
        try {
            const Guid id = ReadGuid(*entry, "Id");
            if (id.IsNull()) {
                // A missing or malformed id reads as all-zero and is treated as a bad entry.
                RaiseXmlNodeError(*entry, "Id");
            }
            const RefCounterPtr<Player> player = MakeRef<Player>(id, entry->GetStringRequired("Name"));
            RefCounterPtr<Player> existing;
            // For a repeated id the first entry is kept and later ones are dropped without marking
            // the list damaged.
            if (!FindPlayer(std::nullopt, id, existing)) {
                players_.push_back(player);
            }
        } catch (const Exception&) {
            // A bad entry is dropped and loading goes on with the next one.
            playerListDamaged_ = true;
        }
    }
}

void PlayerManager::ReadActivePlayer(const XmlNode& root) {
    RefCounterPtr<Player> found;
    // A missing ActivePlayer reads as the all-zero id and so finds the default player.
    if (FindPlayer(std::nullopt, ReadGuid(root, "ActivePlayer"), found)) {
        activePlayer_ = found;
    }
    if (activePlayer_ == defaultPlayer_ && !players_.empty()) {
        // When any player is listed, the default player never stays active after a load: it falls
        // back to the first listed player.
        activePlayer_ = players_.front();
    }
}

void PlayerManager::SavePlayers() {
    const RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("PlayerManager");
    const RefCounterPtr<XmlNode> list = root->AddChild("Players");
    for (const RefCounterPtr<Player>& player : players_) {
        const RefCounterPtr<XmlNode> entry = list->AddChild("Player");
        entry->SetString("Id", ToText(player->GetId()));
        entry->SetString("Name", player->GetName());
    }
    root->SetString("ActivePlayer", ToText(activePlayer_->GetId()));
    FileSystem::GetInstance()->CreateDirectories(GetUserDataFolder());
    // Must come before the save, which would otherwise overwrite the unreadable file.
    KeepDamagedListFile();
    XmlFactory::SaveToFile(*root, GetPlayerListPath());
}

// An unreadable list may still name players whose folders exist; it is kept
// for a person to look at instead of being overwritten.
void PlayerManager::KeepDamagedListFile() {
    if (!playerListUnreadable_) {
        return;
    }
    const std::string path = GetPlayerListPath();
    FileSystem& files = *FileSystem::GetInstance();
    if (files.Exists(path)) {
        const std::string keptPath = FindFreeDamagedPath(path);
        files.Move(path, keptPath);
        GetDebugLog(LogSeverityWarning) << "Unreadable player list kept as: " << keptPath;
    }
    // Cleared even when the file is gone, so the file is moved aside at most once.
    playerListUnreadable_ = false;
}

void PlayerManager::LogPlayer(const char* what, const Player& player) const {
    GetDebugLog(LogSeverityInfo) << what << " Name: " << player.GetName()
                                 << " Id: " << ToText(player.GetId());
}

void PlayerManager::OnApplicationDataStorageChanged(ApplicationDataStorage& /*storage*/) {
    // Reload fires only OnPlayersReloaded, even when the active player changes.
    LoadPlayers();
    Fire(&PlayerManagerEventSink::OnPlayersReloaded, *this);
}

}  // namespace kol
