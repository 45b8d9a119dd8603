/*
 * Builds a ranked highscores list from the player profiles and answers HighscoresSource requests
 * from it. Request clears the list, adds the active player's best tournament scores from the
 * running GameState, adds every other player's scores read from their saved tournament element,
 * then sorts and ranks before firing OnHighscoresReset. RequestCount and RequestRange only answer
 * from that stored list and never read anything themselves. The constructor subscribes to the game
 * state and the player manager, and each of their four handled events rebuilds the whole list.
 */
#include "game/modes/ProfilesHighscoresSource.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/app/PlayerDataFile.h"

#include "engine/core/base/Log.h"
#include "game/state/SaveSlots.h"

namespace Ombrion {

namespace {

// A missing slot, or a regular file; a pipe or a device would block or never end.
bool IsReadableSlot(const kol::Player& player) {
    // The error_code overload does not throw; an error other than a missing path gives
    // file_type::none, which counts as unreadable here.
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(kol::GetPlayerDataFilePath(SaveSlots::GetSlotNames()[0], player), error);
    return status.type() == std::filesystem::file_type::not_found ||
           status.type() == std::filesystem::file_type::regular;
}

}  // namespace

ProfilesHighscoresSource::ProfilesHighscoresSource(const kol::RefCounterPtr<GameState>& state)
    : state_(state) {
    // The list is filled before the subscriptions exist; Request ignores both the scope and the
    // period.
    Request(kDefaultScope, kDefaultPeriod);
    stateSubscription_ = kol::EventSubscription(*state_, this);
    managerSubscription_ = kol::EventSubscription(*kol::PlayerManager::GetInstance(), this);
}

std::string ProfilesHighscoresSource::GetPlayerName() const {
    return kol::PlayerManager::GetInstance()->GetActivePlayer()->GetName();
}

void ProfilesHighscoresSource::Request(int32_t /*scope*/, int32_t /*period*/) {
    // Each call rebuilds from nothing, so repeated events never add a player's scores twice.
    entries_.clear();
    AddActivePlayer();
    const kol::PlayerManager& manager = *kol::PlayerManager::GetInstance();
    for (const kol::RefCounterPtr<kol::Player>& player : manager.GetPlayers()) {
        // The active player was already added from the live state, so its save is not read again.
        if (player != manager.GetActivePlayer()) {
            AddSavedPlayer(*player);
        }
    }
    // Sorting comes after all additions; because the sort is stable, the active player's entries
    // stay ahead of equal scores from saves.
    Rank();
    Fire(&HighscoresSourceEventSink::OnHighscoresReset, *this);
}

void ProfilesHighscoresSource::RequestCount() {
    Fire(&HighscoresSourceEventSink::OnHighscoresCount, *this, static_cast<int32_t>(entries_.size()));
}

void ProfilesHighscoresSource::RequestRange(int32_t first, int32_t last) {
    const int32_t count = static_cast<int32_t>(entries_.size());
    // The upper bound is at least 1 so that clamp keeps lo <= hi on an empty list. With 5 entries,
    // a request for 3..10 becomes 3..5; with 0 entries both ends become 1 and the count check
    // answers unavailable.
    const int32_t highest = std::max(count, 1);
    first = std::clamp(first, 1, highest);
    last = std::clamp(last, 1, highest);
    if (count == 0 || last < first) {
        Fire(&HighscoresSourceEventSink::OnHighscoresUnavailable, *this);
        return;
    }
    // Ranks start at 1 and indices at 0, so ranks 3..5 copy the elements at indices 2, 3 and 4.
    const std::vector<HighscoresEntry> range(entries_.begin() + (first - 1), entries_.begin() + last);
    Fire(&HighscoresSourceEventSink::OnHighscoresEntries, *this, range);
}

void ProfilesHighscoresSource::OnProgressLoaded(GameState& /*state*/) {
    Request(kDefaultScope, kDefaultPeriod);
}

void ProfilesHighscoresSource::OnTournamentScoreRecorded(GameState& /*state*/, int64_t /*score*/) {
    Request(kDefaultScope, kDefaultPeriod);
}

void ProfilesHighscoresSource::OnPlayersReloaded(kol::PlayerManager& /*manager*/) {
    Request(kDefaultScope, kDefaultPeriod);
}

void ProfilesHighscoresSource::OnPlayerRemoved(kol::PlayerManager& /*manager*/,
                                               const kol::RefCounterPtr<kol::Player>& /*player*/) {
    Request(kDefaultScope, kDefaultPeriod);
}

void ProfilesHighscoresSource::AddActivePlayer() {
    const size_t before = entries_.size();
    AddEntries(GetPlayerName(), state_->GetTournament().GetBestScores(), HighscoresEntry::kActivePlayer);
    // AddEntries may add nothing when no score is positive. The mark goes on the last entry added,
    // in GetBestScores' order, and Rank carries it along with its entry.
    if (entries_.size() > before) {
        entries_.back().flags |= HighscoresEntry::kLatestOfActivePlayer;
    }
}

void ProfilesHighscoresSource::AddSavedPlayer(const kol::Player& player) {
    // The file type is checked before FindSavedElement opens the slot.
    if (!IsReadableSlot(player)) {
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "The newest save slot of player " << player.GetName() << " is no regular file: skipped.";
        return;
    }
    kol::RefCounterPtr<kol::XmlNode> tournament;
    // A slot without a tournament element adds nothing and logs nothing.
    if (!GameState::FindSavedElement("Tournament", tournament, player)) {
        return;
    }
    const SavedBestScores scores = ReadSavedBestScores(tournament->GetString("BestScores"));
    // The valid records are still added after the warning.
    if (scores.malformed > 0 || scores.dropped > 0) {
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "The best scores of player " << player.GetName() << " skip " << scores.malformed
            << " malformed items and " << scores.dropped << " scores over the bound.";
    }
    AddEntries(player.GetName(), scores.records, 0);
}

void ProfilesHighscoresSource::AddEntries(const std::string& name,
                                          const std::vector<TournamentScoreRecord>& records, uint32_t flags) {
    for (const TournamentScoreRecord& record : records) {
        // Scores of zero or less are left out; the rank is filled in later by Rank.
        if (record.score > 0) {
            entries_.push_back({0, name, record.score, record.time, flags});
        }
    }
}

void ProfilesHighscoresSource::Rank() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const HighscoresEntry& a, const HighscoresEntry& b) { return a.score > b.score; });
    int32_t rank = 0;
    for (HighscoresEntry& entry : entries_) {
        // There are no shared ranks: equal scores get consecutive ranks in their sorted order.
        entry.rank = ++rank;
    }
}

}  // namespace Ombrion
