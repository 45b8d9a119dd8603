#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/CellPosition.h"
#include "game/rules/Field.h"

namespace Ombrion {

class MatchResourceScreen;

// The Meteor tool: big and small meteors fall on the board, each striking a
// rectangle of cells when its impact time has passed. It needs no target:
// the first meteors fall where they destroy the most (by tiles, chains and
// building stones) until their worth reaches a share of the board's worth,
// the others at random. No cell is held while they fall; the cells under a
// meteor are judged when it strikes.
//
// Settings of "project/Game/Tools/Meteor": "BigMeteorCount" and
// "SmallMeteorCount" (default 1), "BigMeteorCellSize" and
// "SmallMeteorCellSize" (cells, "width,height"), "TimeRange" (seconds within
// which the meteors after the first start), "ImpactTime" (seconds from a
// meteor's start to its strike, default 1), "MaxDestructionAdventure",
// "UpgradeMaxDestructionAdventure" and "MaxDestructionTournament" (share of
// the board's worth, default 1). Particle templates of the screen, required:
// "ToolBigMeteor" and "ToolSmallMeteor". Sounds: "tool_8_move" when a meteor
// starts, "tool_8_normal" or "tool_8_upgrade" when it strikes.
class ToolMeteorDrawer : public CellDrawer {
public:
    static constexpr int kFieldLayer = 7;
    static constexpr const char* kSettingsPath = "project/Game/Tools/Meteor";
    static constexpr const char* kBigTemplate = "ToolBigMeteor";
    static constexpr const char* kSmallTemplate = "ToolSmallMeteor";
    // The tools panel's modes.
    static constexpr int32_t kAdventureMode = 0;
    static constexpr int32_t kTournamentMode = 1;

    struct Settings {
        int32_t bigCount = 1;
        int32_t smallCount = 1;
        CellPosition bigSize;
        CellPosition smallSize;
        float timeRange = 0.0f;
        float impactTime = 1.0f;
        float maxDestructionAdventure = 1.0f;
        float upgradeMaxDestructionAdventure = 1.0f;
        float maxDestructionTournament = 1.0f;

        // The share of the board's worth the best places may reach.
        float MaxDestruction(int32_t mode, bool upgraded) const;
    };

    struct Meteor {
        // Width and height in cells.
        CellPosition size;
        // The top-left cell; the footprint may hang over the grid's edge.
        CellPosition position;
        float startTime = 0.0f;
        // Seconds since the meteor started, 0 before.
        float localTime = 0.0f;
        kol::RefCounterPtr<kol::TParticleEmitter> effect;
    };

    // Reads and checks the settings for a board of the field's size. Throws
    // kol::Exception naming the key for a size below one cell or beyond the
    // grid, a count below 0 or more meteors than the grid has cells, and an
    // impact time that is not a positive number of seconds.
    static Settings ReadSettings(const Field& field);
    // Throws the T-object-not-found error when the screen lacks a template.
    static void RequireTemplates(const MatchResourceScreen& screen);

    // Meteors over the board, placed from the settings now.
    static kol::RefCounterPtr<ToolMeteorDrawer> Create(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                       const Settings& settings, int32_t mode, bool upgraded);

    ToolMeteorDrawer(const kol::RefCounterPtr<FieldDrawContext>& context, const Settings& settings,
                     int32_t mode, bool upgraded);

    // False once every meteor has struck and no started meteor's effect plays.
    bool Update(float dt) override;
    void Draw() override;

    const std::vector<Meteor>& GetMeteors() const { return meteors_; }
    float GetMaxDestruction() const { return maxDestruction_; }

    // What destroying the cell is worth when choosing places: 0 outside the
    // grid, for a hole, a claimed or an empty cell; 30 for a building stone;
    // otherwise 1 + 10 per tile layer + 20 per chain.
    int64_t CellWorth(const CellPosition& position) const;

private:
    void AddMeteors(int32_t count, const CellPosition& size, const char* effectTemplate, float timeRange,
                    bool firstStartsAtOnce);
    void PlaceMeteors();
    int64_t FootprintWorth(const CellPosition& position, const CellPosition& size) const;
    // The best place and its worth, one of equals at random.
    std::pair<CellPosition, int64_t> ChooseBestPlace(const CellPosition& size) const;
    CellPosition ChooseRandomPlace(const CellPosition& size) const;
    void Claim(const Meteor& meteor);
    void Strike(const Meteor& meteor);
    void MoveEffect(Meteor& meteor, float dt);

    float impactTime_ = 1.0f;
    float time_ = 0.0f;
    float maxDestruction_ = 1.0f;
    bool upgraded_ = false;
    CellPositionSet claimed_;
    std::vector<Meteor> meteors_;
};

}  // namespace Ombrion
