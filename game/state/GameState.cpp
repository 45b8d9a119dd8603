/*
 * Owns one whole player's progress: a bonus account per mode, tool levels, buildings, the
 * adventure and tournament extensions, statistics, tutorial and story ids, and free-form
 * properties. Saving writes everything into one "GameState" XML document, which is stored through
 * the save slots. Loading first reads the whole document into SavedProgress without touching live
 * state, then TakeOver applies each part, resetting any part that is missing. Reset, TakeOver and
 * so the loads all finish by firing OnProgressLoaded to the event sinks. The sub-states receive a
 * reference to this object and reach the accounts, tools and tuning through it.
 */
#include "game/state/GameState.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/XmlFactory.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateStatistics.h"
#include "game/state/GameStateTournament.h"

namespace Ombrion {

namespace {

constexpr const char* kRootName = "GameState";

// Empty entries are dropped and duplicates merge: "a,,b,a" gives {a, b}.
std::set<std::string> ReadIdList(const kol::XmlNode& root, const std::string& key) {
    std::set<std::string> ids;
    for (std::string& id : kol::SplitString(root.GetString(key), ',')) {
        if (!id.empty()) {
            ids.insert(std::move(id));
        }
    }
    return ids;
}

// The set yields ids in sorted order, so saved lists are sorted whatever order they were added in.
std::string JoinIdList(const std::set<std::string>& ids) {
    return kol::JoinStrings(std::vector<std::string>(ids.begin(), ids.end()), ",");
}

// A name that can stand as an XML element name, so that a property never
// makes its save unreadable.
bool IsPropertyName(const std::string& name) {
    // The first character must be a letter or "_" and the rest letters, digits, "_", "-" or ".".
    // "my.key-1" passes, "1key" and "a b" do not.
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// The message of the exception being handled.
std::string CurrentErrorMessage() {
    // Only valid inside a catch handler: the rethrow with no exception being handled calls
    // std::terminate.
    try {
        throw;
    } catch (const kol::Exception& error) {
        return error.GetMessage();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

int32_t MultiplierOf(int32_t cells) {
    // A match of 3 cells scores 1 per cell, 4 scores 2, 5 scores 4, and 6 or more score 8.
    if (cells >= 6) {
        return 8;
    }
    if (cells == 5) {
        return 4;
    }
    return cells == 4 ? 2 : 1;
}

}  // namespace

// A whole "GameState" document as read, before any of it is taken over.
struct GameState::SavedProgress {
    float gameTime = 0.0f;
    bool tutorialDisabled = false;
    std::set<std::string> shownTutorials;
    std::set<std::string> shownStories;
    std::array<std::optional<BonusAccountState::Saved>, kGameModeCount> accounts;
    std::optional<GameStateAdventure::Saved> adventure;
    std::optional<GameStateTournament::Saved> tournament;
    BuildingsState::Saved construction;
    std::optional<GameStateStatistics::Saved> statistics;
    std::map<std::string, std::string> properties;
};

GameState::GameState(kol::ProgressInfo& progress) : GameState(ReadGameStateTuning(progress)) {}

GameState::GameState(const kol::RefCounterPtr<GameStateTuning>& tuning) : tuning_(tuning) {
    for (int32_t mode = 0; mode < kGameModeCount; ++mode) {
        // Each mode's account starts from that mode's initial credits and reads the shared crystal
        // values from the tuning.
        accounts_[static_cast<size_t>(mode)] = kol::MakeRef<BonusAccountState>(
            tuning_->crystalValues, tuning_->initialCredits[static_cast<size_t>(mode)]);
    }
    tools_ = tuning_->tools;
    for (ToolRecord& tool : tools_) {
        // The tuning's tool list supplies costs and kinds, but progress starts with every tool at
        // level 0.
        tool.level = 0;
    }
    // The sub-states are created after the accounts and tools because they receive this object and
    // may reach those members.
    buildings_ = std::make_unique<BuildingsState>(*this);
    adventure_ = std::make_unique<GameStateAdventure>(*this);
    tournament_ = std::make_unique<GameStateTournament>(*this);
    statistics_ = std::make_unique<GameStateStatistics>(*this);
}

GameState::~GameState() {
    // The sub-states are released explicitly here, before any member is destroyed implicitly,
    // while the accounts, tools and tuning they refer to still exist.
    statistics_.reset();
    adventure_.reset();
    tournament_.reset();
    buildings_.reset();
}

kol::RefCounterPtr<Field> GameState::GetLevelField(const std::vector<SymbolCode>& symbols,
                                                   SymbolCode bonusSymbol, uint32_t index) const {
    const uint32_t last = static_cast<uint32_t>(tuning_->levelCount);
    return Field::Clone(*tuning_->levelBoards[std::min(index, last)], symbols, bonusSymbol);
}

BonusAccountState& GameState::GetBonusAccount(int32_t mode) const {
    // Every mode other than Tournament, including invalid ones, maps to the adventure account at
    // index 0.
    return *accounts_[mode == GameMode::Tournament ? 1 : 0];
}

GameStateExtension& GameState::GetExtension(int32_t mode) const {
    // Any mode other than Tournament gets the adventure extension.
    if (mode == GameMode::Tournament) {
        return *tournament_;
    }
    return *adventure_;
}

const ToolRecord& GameState::GetToolRecord(int32_t kind) const {
    if (kind < 0 || kind >= kToolCount) {
        kol::ThrowInvalidArgument("GameState::GetToolRecord");
    }
    return tools_[static_cast<size_t>(kind)];
}

void GameState::SetToolLevel(int32_t kind, int32_t level) {
    if (kind < 0 || kind >= kToolCount) {
        kol::ThrowInvalidArgument("GameState::SetToolLevel");
    }
    tools_[static_cast<size_t>(kind)].level = level;
    // Time and Octopus share one level: setting either one sets both.
    if (kind == ToolKind::Time || kind == ToolKind::Octopus) {
        tools_[ToolKind::Time].level = level;
        tools_[ToolKind::Octopus].level = level;
    }
}

void GameState::SetAllToolLevels(int32_t level) {
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        SetToolLevel(kind, level);
    }
}

bool GameState::IsToolUpgraded(int32_t kind, int32_t mode) const {
    constexpr int32_t kUpgradedLevel = 2;
    // In tournament mode every tool counts as upgraded, whatever its level.
    return GetToolRecord(kind).level == kUpgradedLevel || mode == GameMode::Tournament;
}

void GameState::ChargeTool(int32_t kind, int32_t mode) {
    BonusAccountState& account = GetBonusAccount(mode);
    const int64_t cost = GetToolRecord(kind).cost;
    const int64_t balance = account.GetAccount();
    // The balance cannot go below 0. With a balance of 50 and a cost of 80, or a balance of 80 and
    // a cost of 80, the account ends at 0.
    account.SetAccount(balance > cost ? balance - cost : 0);
    statistics_->OnToolCharged(mode);
}

void GameState::CollectMatches(int32_t mode, const MatchList& matches, CollectedGroups* out) {
    GameStateExtension& extension = GetExtension(mode);
    for (const SymbolCode key : matches.GetGroupIds()) {
        CellPositionSet cells;
        // Each group's score is its cell count times its multiplier: a 5-cell group gives 5 × 4 =
        // 20.
        const int32_t count = matches.GetGroupCells(key, cells);
        const int32_t multiplier = MultiplierOf(count);
        extension.OnSymbolCollected(key, static_cast<float>(count * multiplier));
        if (out != nullptr) {
            out->keys.push_back(key);
            out->multipliers.push_back(multiplier);
        }
    }
}

bool GameState::IsTutorialShown(const std::string& id) const {
    // Disabling tutorials makes every tutorial id count as shown.
    return tutorialDisabled_ || shownTutorials_.contains(id);
}

bool GameState::IsStoryShown(const std::string& id) const {
    return shownStories_.contains(id);
}

std::string GameState::GetProperty(const std::string& name) const {
    const auto found = properties_.find(name);
    return found == properties_.end() ? std::string() : found->second;
}

void GameState::SetProperty(const std::string& name, const std::string& value) {
    if (!IsPropertyName(name)) {
        kol::ThrowInvalidArgument("GameState::SetProperty");
    }
    // An empty value removes the property, so a property is never saved with no text.
    if (value.empty()) {
        properties_.erase(name);
    } else {
        properties_[name] = value;
    }
}

void GameState::Reset() {
    gameTime_ = 0.0f;
    lastSavedGameTime_ = 0.0f;
    tutorialDisabled_ = false;
    shownTutorials_.clear();
    shownStories_.clear();
    properties_.clear();
    for (const kol::RefCounterPtr<BonusAccountState>& account : accounts_) {
        account->ResetBalance();
    }
    adventure_->ResetProgress();
    SetAllToolLevels(0);
    // The tournament run is reset with true, as TakeOver does when no tournament data was saved.
    tournament_->ResetRun(true);
    buildings_->ResetStates();
    statistics_->ResetStatistics();
    // Sinks hear of the reset through the same event as a load, so they refresh the same way.
    Fire(&GameStateEventSink::OnProgressLoaded, *this);
}

kol::RefCounterPtr<kol::XmlNode> GameState::SaveToDocument() const {
    const kol::RefCounterPtr<kol::XmlNode> root = kol::XmlFactory::CreateDocument(kRootName);
    root->SetFloat("GameTime", gameTime_);
    root->SetBool("TutorialDisabled", tutorialDisabled_);
    root->SetString("ShownTutorials", JoinIdList(shownTutorials_));
    root->SetString("ShownStories", JoinIdList(shownStories_));
    const kol::RefCounterPtr<kol::XmlNode> accounts = root->AddChild("BonusAccounts");
    for (int32_t mode = 0; mode < kGameModeCount; ++mode) {
        // Each account is written under the name of its mode inside "BonusAccounts", which is
        // where ReadDocument looks for it.
        accounts_[static_cast<size_t>(mode)]->SaveToXml(*accounts->AddChild(GetModeName(mode)));
    }
    adventure_->SaveToXml(*root->AddChild("Adventure"));
    tournament_->SaveToXml(*root->AddChild("Tournament"));
    buildings_->SaveToXml(*root->AddChild("Construction"));
    statistics_->SaveToXml(*root->AddChild("Statistics"));
    root->AddChild("Trophies");
    if (!properties_.empty()) {
        const kol::RefCounterPtr<kol::XmlNode> properties = root->AddChild("Properties");
        for (const auto& [name, value] : properties_) {
            // Each property becomes a child element named after it; the names were checked by
            // SetProperty, so the document stays valid XML.
            properties->AddChild(name)->SetString("", value);
        }
    }
    return root;
}

GameState::SavedProgress GameState::ReadDocument(const kol::XmlNode& root) const {
    if (root.GetName() != kRootName) {
        // A document with another root name is refused before anything is read.
        kol::RaiseXmlNodeError(root, kRootName);
    }
    SavedProgress saved;
    saved.gameTime = root.GetFloat("GameTime", 0.0f);
    saved.tutorialDisabled = root.GetBool("TutorialDisabled", false);
    saved.shownTutorials = ReadIdList(root, "ShownTutorials");
    saved.shownStories = ReadIdList(root, "ShownStories");
    kol::RefCounterPtr<kol::XmlNode> element;
    for (int32_t mode = 0; mode < kGameModeCount; ++mode) {
        if (root.FindChild("BonusAccounts/" + GetModeName(mode), element)) {
            saved.accounts[static_cast<size_t>(mode)] = BonusAccountState::Saved::Read(*element);
        }
    }
    if (root.FindChild("Adventure", element)) {
        saved.adventure = GameStateAdventure::Saved::Read(*element);
    }
    if (root.FindChild("Tournament", element)) {
        saved.tournament = GameStateTournament::Saved::Read(*element);
    }
    if (root.FindChild("Construction", element)) {
        // Missing construction data falls back to the default building states, so the buildings
        // are always restored and never reset separately.
        saved.construction = BuildingsState::Saved::Read(*element, tuning_->buildings.defaultStates);
    } else {
        saved.construction.states = tuning_->buildings.defaultStates;
    }
    if (root.FindChild("Statistics", element)) {
        saved.statistics = GameStateStatistics::Saved::Read(*element, tuning_->levelCount);
    }
    if (root.FindChild("Properties", element)) {
        for (kol::RefCounterPtr<kol::XmlNode> child = element->GetFirstChildElement(); child;
             child = child->GetNextSiblingElement()) {
            const std::string value = child->GetText();
            // For a repeated name the last element wins, and an empty or invalid one also removes
            // an earlier valid entry with that name.
            if (value.empty() || !IsPropertyName(child->GetName())) {
                saved.properties.erase(child->GetName());
            } else {
                saved.properties[child->GetName()] = value;
            }
        }
    }
    return saved;
}

void GameState::TakeOver(const SavedProgress& saved) {
    gameTime_ = saved.gameTime;
    // Equal to gameTime_, so time played counts as unsaved only from this load on.
    lastSavedGameTime_ = saved.gameTime;
    tutorialDisabled_ = saved.tutorialDisabled;
    shownTutorials_ = saved.shownTutorials;
    shownStories_ = saved.shownStories;
    for (size_t mode = 0; mode < accounts_.size(); ++mode) {
        if (saved.accounts[mode]) {
            accounts_[mode]->Restore(*saved.accounts[mode]);
        } else {
            // Any part missing from the document is reset, so nothing from the previous progress
            // survives a load.
            accounts_[mode]->ResetBalance();
        }
    }
    if (saved.adventure) {
        adventure_->Restore(*saved.adventure);
    } else {
        adventure_->ResetProgress();
    }
    if (saved.tournament) {
        tournament_->Restore(*saved.tournament);
    } else {
        tournament_->ResetRun(true);
    }
    buildings_->Restore(saved.construction);
    if (saved.statistics) {
        statistics_->Restore(*saved.statistics);
    } else {
        statistics_->ResetStatistics();
    }
    properties_ = saved.properties;
    Fire(&GameStateEventSink::OnProgressLoaded, *this);
}

void GameState::LoadFromDocument(const kol::XmlNode& root) {
    // Everything is parsed before anything is applied, so a document that fails to read leaves the
    // current progress as it was.
    TakeOver(ReadDocument(root));
}

void GameState::LoadFromSlot(const std::string& slotName, const kol::Player& player) {
    kol::RefCounterPtr<kol::XmlNode> root;
    kol::LoadPlayerData(slotName, player, root);
    LoadFromDocument(*root);
}

bool GameState::SaveToProfile() {
    // The progress stays in memory unchanged, and false tells the caller nothing was written.
    if (keptOutOfProfile_) {
        kol::GetDebugLog(kol::LogSeverityInfo)
            << "The progress is kept out of the player's profile: not saved.";
        return false;
    }
    try {
        const kol::RefCounterPtr<kol::XmlNode> document = SaveToDocument();
        const kol::RefCounterPtr<kol::Player> player = kol::PlayerManager::GetInstance()->GetActivePlayer();
        saveSlots_.Write(*player, *document);
        // Updated only after the write succeeds, so a failed save still counts the time since the
        // last good save as unsaved.
        lastSavedGameTime_ = gameTime_;
        return true;
    } catch (...) {
        kol::GetDebugLog(kol::LogSeverityError) << "The progress was not saved: " << CurrentErrorMessage();
        return false;
    }
}

void GameState::LoadFromProfile() {
    const kol::RefCounterPtr<kol::Player> player = kol::PlayerManager::GetInstance()->GetActivePlayer();
    // Slots marked damaged by earlier loads are cleared before this load marks them again.
    saveSlots_.ClearDamaged();
    if (SaveSlots::FindAny(*player) == SaveSlots::Presence::No) {
        // A player with no saved progress starts a new game.
        Reset();
        return;
    }
    const std::vector<std::string> order = SaveSlots::GetLoadOrder(*player);
    for (const std::string& slot : order) {
        const SaveSlots::Presence presence = SaveSlots::FindSlot(*player, slot);
        const bool oldest = slot == order.back();
        // Absent slots are skipped, but the last slot in the load order is always tried, so the
        // loop cannot end without a load or an exception.
        if (presence == SaveSlots::Presence::No && !oldest) {
            continue;
        }
        try {
            LoadFromSlot(slot, *player);
            return;
        } catch (...) {
            kol::GetDebugLog(kol::LogSeverityError)
                << "Save slot " << slot << " cannot be read: " << CurrentErrorMessage();
            // A slot is marked damaged only when it was not reported absent, so a missing slot
            // that fails to load is just passed over.
            if (presence != SaveSlots::Presence::No) {
                saveSlots_.MarkDamaged(*player, slot);
            }
            if (oldest) {
                // When every slot fails, the progress is reset first, so the caller gets the
                // exception with a new game in place.
                Reset();
                throw;
            }
        }
    }
}

SaveSlots::Presence GameState::HasSavedProgress() const {
    return SaveSlots::FindAny(*kol::PlayerManager::GetInstance()->GetActivePlayer());
}

bool GameState::FindSavedElement(const std::string& name, kol::RefCounterPtr<kol::XmlNode>& out,
                                 const kol::Player& player) {
    try {
        // Only the first slot in the slot list is consulted, and only when its presence is Yes
        // rather than No or any other answer.
        const std::string& slot = SaveSlots::GetSlotNames()[0];
        if (SaveSlots::FindSlot(player, slot) != SaveSlots::Presence::Yes) {
            return false;
        }
        kol::RefCounterPtr<kol::XmlNode> root;
        kol::LoadPlayerData(slot, player, root);
        return root->FindChild(name, out);
    } catch (...) {
        // Any failure, from the slot check to the parsing, is logged and reported as not found.
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "Saved progress cannot be read: " << CurrentErrorMessage();
        return false;
    }
}

}  // namespace Ombrion
