#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app/Player.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "game/rules/Field.h"
#include "game/rules/MatchList.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateEventSink.h"
#include "game/state/GameStateExtension.h"
#include "game/state/GameStateTuning.h"
#include "game/state/SaveSlots.h"
#include "game/state/ToolRecord.h"

namespace Ombrion {

class BuildingsState;
class GameStateAdventure;
class GameStateStatistics;
class GameStateTournament;

// The player's progress with the static tuning the modes share: the level
// boards, the bonus crystals, the tools, both bonus accounts, the tutorials and
// stories already shown, free-form properties, and four owned parts (the
// buildings, the adventure and tournament level states, the statistics). One
// exists per run; it draws nothing and needs no window.
class GameState : public kol::RefCounter, public kol::EventSourceT<GameStateEventSink> {
public:
    // The keys and groups that CollectMatches appends to for the screens' trails.
    struct CollectedGroups {
        std::vector<SymbolCode> keys;
        std::vector<int32_t> multipliers;
    };

    // Reads the tuning and the level files from the settings; the progress is
    // handed to the level loading. Throws what ReadGameStateTuning throws.
    explicit GameState(kol::ProgressInfo& progress);
    // Over a tuning read or made before.
    explicit GameState(const kol::RefCounterPtr<GameStateTuning>& tuning);
    ~GameState() override;

    const GameStateTuning& GetTuning() const { return *tuning_; }
    int32_t GetLevelCount() const { return tuning_->levelCount; }

    // A new playing copy of board min(index, LevelCount) with the four symbols
    // followed by the bonus symbol.
    kol::RefCounterPtr<Field> GetLevelField(const std::vector<SymbolCode>& symbols, SymbolCode bonusSymbol,
                                            uint32_t index) const;
    const std::vector<int32_t>& GetCrystalValues() const { return tuning_->crystalValues; }

    // The tournament's account for 1, else the adventure's.
    BonusAccountState& GetBonusAccount(int32_t mode) const;
    // The tournament level state for 1, else the adventure level state.
    GameStateExtension& GetExtension(int32_t mode) const;
    GameStateAdventure& GetAdventure() const { return *adventure_; }
    GameStateTournament& GetTournament() const { return *tournament_; }
    BuildingsState& GetBuildings() const { return *buildings_; }
    GameStateStatistics& GetStatistics() const { return *statistics_; }

    // The record of a kind 0 to 8; throws kol::Exception for another value.
    const ToolRecord& GetToolRecord(int32_t kind) const;
    // Stores the level; the Time tool and the Octopus always take it together.
    void SetToolLevel(int32_t kind, int32_t level);
    void SetAllToolLevels(int32_t level);
    // A tool acts in its upgraded form in the tournament (mode 1) and at level 2.
    // Throws kol::Exception for a kind outside 0 to 8.
    bool IsToolUpgraded(int32_t kind, int32_t mode) const;
    // The mode's account loses the tool's cost, never going below 0, and the
    // statistics count the use. Fires nothing.
    void ChargeTool(int32_t kind, int32_t mode);
    bool IsToolDragged() const { return toolDragged_; }
    void SetToolDragged(bool dragged) { toolDragged_ = dragged; }

    // The matches just removed, turned into collected amounts of the mode's
    // level state: per symbol, its distinct cells times 1, 2 (4 cells), 4 (5)
    // or 8 (6 and more). Appends the symbols and multipliers to out when given.
    void CollectMatches(int32_t mode, const MatchList& matches, CollectedGroups* out = nullptr);

    bool IsTutorialDisabled() const { return tutorialDisabled_; }
    void SetTutorialDisabled(bool disabled) { tutorialDisabled_ = disabled; }
    // True for every id while tutorials are disabled.
    bool IsTutorialShown(const std::string& id) const;
    bool IsStoryShown(const std::string& id) const;
    void MarkTutorialShown(const std::string& id) { shownTutorials_.insert(id); }
    void MarkStoryShown(const std::string& id) { shownStories_.insert(id); }
    const std::set<std::string>& GetShownTutorials() const { return shownTutorials_; }
    const std::set<std::string>& GetShownStories() const { return shownStories_; }
    // "" when the name is not set.
    std::string GetProperty(const std::string& name) const;
    // An empty value removes the name.
    void SetProperty(const std::string& name, const std::string& value);
    const std::map<std::string, std::string>& GetProperties() const { return properties_; }

    float GetGameTime() const { return gameTime_; }
    void AddGameTime(float dt) { gameTime_ += dt; }
    float GetLastSavedGameTime() const { return lastSavedGameTime_; }

    // A new player's progress: everything back to the start, then OnProgressLoaded.
    void Reset();

    // Writes the progress into the active player's newest save slot, keeping
    // the two before it. Never throws: false, with an error in the log, when
    // the progress could not be saved; the slots are then as they were. False,
    // with a line in the log, for a progress kept out of the profile.
    bool SaveToProfile();
    // The progress that a development tool plays beside the player's own is
    // never written over the player's slots: from now on SaveToProfile saves nothing.
    void KeepOutOfProfile() { keptOutOfProfile_ = true; }
    // Loads the active player's newest slot that can be read, or resets when
    // the player has none. When no slot can be read the state is reset and the
    // exception of the oldest is thrown; the unreadable slots are kept as
    // damaged copies at the next save.
    void LoadFromProfile();
    // Loads one slot of the player. Throws when the slot cannot be read; the
    // state is then as it was.
    void LoadFromSlot(const std::string& slotName, const kol::Player& player);
    // Whether the active player has a slot file, or whether that could not be told.
    SaveSlots::Presence HasSavedProgress() const;

    // The "GameState" document of the progress; the last saved game time is not changed.
    kol::RefCounterPtr<kol::XmlNode> SaveToDocument() const;
    // Reads the whole "GameState" document, then takes it over and fires
    // OnProgressLoaded. Throws for a damaged document before anything changes.
    void LoadFromDocument(const kol::XmlNode& root);

    // The named child of the "GameState" element of the player's newest slot;
    // false when the file is missing, cannot be read or lacks the child.
    static bool FindSavedElement(const std::string& name, kol::RefCounterPtr<kol::XmlNode>& out,
                                 const kol::Player& player);

private:
    struct SavedProgress;

    void CreateParts();
    SavedProgress ReadDocument(const kol::XmlNode& root) const;
    void TakeOver(const SavedProgress& saved);

    kol::RefCounterPtr<GameStateTuning> tuning_;
    std::array<kol::RefCounterPtr<BonusAccountState>, kGameModeCount> accounts_;
    std::array<ToolRecord, kToolCount> tools_{};
    float gameTime_ = 0.0f;
    float lastSavedGameTime_ = 0.0f;
    bool keptOutOfProfile_ = false;
    bool tutorialDisabled_ = false;
    bool toolDragged_ = false;
    std::set<std::string> shownTutorials_;
    std::set<std::string> shownStories_;
    std::map<std::string, std::string> properties_;
    // The slots of the players; remembers the slots the last load found unreadable.
    SaveSlots saveSlots_;
    std::unique_ptr<BuildingsState> buildings_;
    std::unique_ptr<GameStateAdventure> adventure_;
    std::unique_ptr<GameStateTournament> tournament_;
    std::unique_ptr<GameStateStatistics> statistics_;
};

}  // namespace Ombrion
