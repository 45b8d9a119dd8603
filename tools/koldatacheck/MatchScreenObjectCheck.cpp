#include "tools/koldatacheck/MatchScreenObjectCheck.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "game/rules/Field.h"
#include "game/state/GameStateTuning.h"
#include "tools/koldatacheck/LayoutObjectIndex.h"

namespace kol::impl {

namespace {

using Ombrion::Cell;
using Ombrion::Field;

// The chain levels the chain drawer animates: it copies the closing ("In")
// and breaking ("Out") animation of each whenever the board has a chain.
constexpr int32_t kChainLevels = 2;

// A T-object the screen looks up by type and id, the rule its absence breaks
// and why the board needs it, for the failure's detail.
struct NeededObject {
    std::string typeName;
    std::string id;
    GameDataRule rule;
    std::string reason;
};

// The settings of the layout; an empty node when there is none.
RefCounterPtr<SettingsNode> ReadMatchLayout() {
    RefCounterPtr<SettingsNode> layout;
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(kMatchScreenLayout, layout)) {
        layout = MakeRef<SettingsNode>();
    }
    return layout;
}

template <typename Visit>
void ForEachRealCell(const Field& board, Visit visit) {
    for (int32_t y = 0; y < board.GetHeight(); ++y) {
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            const Cell* cell = board.GetCellAt({x, y});
            if (cell != nullptr && cell->IsReal()) {
                visit(*cell);
            }
        }
    }
}

void AddChainAnimations(std::vector<NeededObject>& needed) {
    for (const char* phase : {"In", "Out"}) {
        for (int32_t level = 1; level <= kChainLevels; ++level) {
            needed.push_back({"TSpriteAni", AppendNumber("Chain", level) + phase,
                              GameDataRule::MatchScreenObjectMissing, "the board has chains"});
        }
    }
}

// What the board's drawers look up: the tile image of every level from 0 to
// the highest of its real cells (none on a board without real cells), as a
// hit on a tile makes the drawer of the level below.
std::vector<NeededObject> ListBoardObjects(const Field& board) {
    const int32_t highestTile = board.GetHighestTileLevel();
    bool chained = false;
    bool stone = false;
    ForEachRealCell(board, [&](const Cell& cell) {
        chained = chained || cell.lock > 0;
        stone = stone || cell.symbol == Ombrion::Symbol::BuildingStone;
    });
    std::vector<NeededObject> needed;
    for (int32_t level = 0; level <= highestTile; ++level) {
        needed.push_back({"TImage", AppendNumber("Tile", level), GameDataRule::BoardTileImageMissing,
                          "the board's highest tile level is " + IntToString(highestTile)});
    }
    if (chained) {
        AddChainAnimations(needed);
    }
    if (stone) {
        needed.push_back({"TSpriteAni", "Block", GameDataRule::MatchScreenObjectMissing,
                          "the board starts with a building stone"});
    }
    return needed;
}

void AddToolEffects(std::vector<NeededObject>& needed, const std::string& reason,
                    const std::vector<std::string>& names,
                    const std::vector<std::string>& forms = {"", "Up"}) {
    for (const std::string& name : names) {
        for (const std::string& form : forms) {
            needed.push_back(
                {"TParticleEmitter", name + form, GameDataRule::MatchScreenObjectMissing, reason});
        }
    }
}

// What the screen looks up whatever its board: the hint, the mark of the
// cells a carried tool would hit, the glitter of the last tiles, and the
// effects of the tools that strike cells, plain and upgraded ("Up"); the
// crown, the wave and the meteor have one form only.
std::vector<NeededObject> ListScreenObjects() {
    std::vector<NeededObject> needed = {
        {"TParticleEmitter", "Help", GameDataRule::MatchScreenObjectMissing,
         "the hint of a possible move is shown on every board"},
        {"TImage", "TileMarker", GameDataRule::MatchScreenObjectMissing,
         "a tool carried over the board marks the cells it would hit"},
        {"TParticleEmitter", "RemainingTiles", GameDataRule::MatchScreenObjectMissing,
         "the last tiles of a board glitter"},
    };
    AddToolEffects(needed, "the Crown's effect", {"ToolCrown", "ToolCrownTrail"}, {""});
    AddToolEffects(needed, "the Breaktile's effect", {"ToolBreaktile"});
    AddToolEffects(needed, "the Breakmany's effect", {"ToolBreakmany"});
    AddToolEffects(needed, "the Bolt's effect",
                   {"ToolBoltStart", "ToolBoltMarker", "ToolBoltLink1", "ToolBoltLink2"});
    for (const char* name : {"ToolSlingshotPegs", "ToolSlingshotRopes"}) {
        needed.push_back({"TImage", name, GameDataRule::MatchScreenObjectMissing, "the Slingshot's sling"});
    }
    AddToolEffects(needed, "the Slingshot's flying ball", {"ToolSlingshotSpeed"});
    AddToolEffects(needed, "the Wave's effect", {"ToolWave1", "ToolWave2"}, {""});
    AddToolEffects(needed, "the Meteor's effect", {"ToolBigMeteor", "ToolSmallMeteor"}, {""});
    return needed;
}

void CheckObjects(const LayoutObjectIndex& layout, const std::vector<NeededObject>& needed,
                  const std::string& where, GameDataFailures& failures) {
    for (const NeededObject& object : needed) {
        const LayoutObjectPresence presence = layout.Find(object.typeName, object.id);
        if (presence != LayoutObjectPresence::Found) {
            failures.push_back({object.rule, where,
                                DescribeAbsence(object.typeName, object.id, presence, kMatchScreenLayout) +
                                    "; " + object.reason});
        }
    }
}

void CheckAllBoards(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures) {
    const RefCounterPtr<SettingsNode> settings = ReadMatchLayout();
    const LayoutObjectIndex layout(*settings);
    CheckObjects(layout, ListScreenObjects(), kMatchScreenLayout, failures);
    for (size_t index = 0; index < tuning.levelBoards.size(); ++index) {
        const std::string file = Ombrion::GetLevelResourceName(static_cast<int32_t>(index + 1));
        CheckObjects(layout, ListBoardObjects(*tuning.levelBoards[index]), file, failures);
    }
}

}  // namespace

void CheckMatchScreenObjects(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures) {
    try {
        CheckAllBoards(tuning, failures);
    } catch (const Exception& failure) {
        failures.push_back({GameDataRule::MatchScreenUnreadable, kMatchScreenLayout, failure.GetMessage()});
    }
}

}  // namespace kol::impl
