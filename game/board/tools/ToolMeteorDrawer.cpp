/*
 * Builds the meteor tool's meteors from checked settings, places them all at once and then
 * animates them until each has struck. ReadSettings checks counts, sizes and the impact time
 * against the board. The constructor copies one particle emitter per meteor, big meteors first,
 * and PlaceMeteors gives them positions in that same order. While the total worth gained is below
 * a share of the whole board's worth, each meteor takes the highest-worth footprint; after that,
 * meteors go to random places. claimed_ makes cells already under a meteor worth nothing, so later
 * meteors look elsewhere. Update advances one shared clock, starts each meteor at its start time,
 * strikes its footprint once when its local time crosses impactTime_, and keeps its effect on the
 * footprint's centre.
 */
#include "game/board/tools/ToolMeteorDrawer.h"

#include <cmath>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Random.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/screens/GameContext.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolStrike.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

namespace {

// How many random top-left cells ChooseRandomPlace tries, looking for a footprint with any worth,
// before it keeps the last one tried.
constexpr int kRandomPlaceTries = 50;
// Weights for CellWorth: a building stone (30) outranks a cell with two tile layers and no chain
// (1 + 2·10 = 21), but not one with three layers (31).
constexpr int64_t kBuildingStoneWorth = 30;
constexpr int64_t kTileWorth = 10;
constexpr int64_t kChainWorth = 20;

// Every settings error goes through here, so the message always names the settings path and the
// key before the problem.
[[noreturn]] void ThrowBadSetting(const std::string& key, const std::string& problem) {
    kol::ThrowException(std::string(ToolMeteorDrawer::kSettingsPath) + "/" + key + ": " + problem);
}

// A footprint of at least one cell that fits in the grid: a meteor of no
// cells would strike nothing, and one larger than the grid makes the search
// for the best place needlessly long.
CellPosition ReadSize(const kol::SettingsNode& settings, const std::string& key, const Field& field) {
    const std::string text = settings.GetString(key);
    CellPosition size;
    if (!ParseCellPosition(text, size)) {
        // Text that does not parse becomes 0,0, so it falls into the below-one-cell error, which
        // quotes the text as written.
        size = {0, 0};
    }
    if (size.x < 1 || size.y < 1) {
        ThrowBadSetting(key, "a meteor needs at least one cell across and down, not \"" + text + "\"");
    }
    if (size.x > field.GetWidth() || size.y > field.GetHeight()) {
        ThrowBadSetting(key, "\"" + text + "\" is larger than the board of " +
                                 std::to_string(field.GetWidth()) + "," + std::to_string(field.GetHeight()) +
                                 " cells");
    }
    return size;
}

// Accepts 0 up to most, both ends included; most is int64_t, so the board's width times height is
// compared without overflow.
int32_t ReadCount(const kol::SettingsNode& settings, const std::string& key, int64_t most) {
    const int count = settings.GetInt(key, 1);
    if (count < 0 || count > most) {
        ThrowBadSetting(key, std::to_string(count) + " meteors, not between 0 and " + std::to_string(most) +
                                 " (one meteor per cell of the board)");
    }
    return count;
}

float RandomShare() {
    // A random share of a range, from kol::Random() divided by 32767; AddMeteors uses it to spread
    // start times across TimeRange.
    return static_cast<float>(kol::Random()) / 32767.0f;
}

}  // namespace

// Tournament mode ignores upgraded; every other mode takes the adventure share, the upgraded one
// or the normal one.
float ToolMeteorDrawer::Settings::MaxDestruction(int32_t mode, bool upgraded) const {
    if (mode == kTournamentMode) {
        return maxDestructionTournament;
    }
    return upgraded ? upgradeMaxDestructionAdventure : maxDestructionAdventure;
}

ToolMeteorDrawer::Settings ToolMeteorDrawer::ReadSettings(const Field& field) {
    const kol::RefCounterPtr<kol::SettingsNode> node = kol::GetSettings(kSettingsPath);
    Settings settings;
    // The cell count is computed in 64 bits. The small count is bounded by the cells the big count
    // leaves, so the two together never exceed one meteor per cell: on an 8×8 board with 4 big
    // meteors, at most 60 small ones are allowed.
    const int64_t cells = int64_t{field.GetWidth()} * field.GetHeight();
    settings.bigCount = ReadCount(*node, "BigMeteorCount", cells);
    settings.smallCount = ReadCount(*node, "SmallMeteorCount", cells - settings.bigCount);
    settings.bigSize = ReadSize(*node, "BigMeteorCellSize", field);
    settings.smallSize = ReadSize(*node, "SmallMeteorCellSize", field);
    settings.timeRange = node->GetFloat("TimeRange", 0.0f);
    settings.impactTime = node->GetFloat("ImpactTime", 1.0f);
    // A meteor strikes once its time passes the impact time; at 0 or never
    // it would not strike at all.
    if (!(settings.impactTime > 0.0f) || !std::isfinite(settings.impactTime)) {
        // Writing the test as !(impactTime > 0) also rejects NaN, because every comparison with
        // NaN is false.
        ThrowBadSetting("ImpactTime", "not a positive number of seconds: " + node->GetString("ImpactTime"));
    }
    settings.maxDestructionAdventure = node->GetFloat("MaxDestructionAdventure", 1.0f);
    settings.upgradeMaxDestructionAdventure = node->GetFloat("UpgradeMaxDestructionAdventure", 1.0f);
    settings.maxDestructionTournament = node->GetFloat("MaxDestructionTournament", 1.0f);
    return settings;
}

void ToolMeteorDrawer::RequireTemplates(const MatchResourceScreen& screen) {
    RequireEmitter(screen, kBigTemplate);
    RequireEmitter(screen, kSmallTemplate);
}

kol::RefCounterPtr<ToolMeteorDrawer> ToolMeteorDrawer::Create(
    const kol::RefCounterPtr<FieldDrawContext>& context, const Settings& settings, int32_t mode,
    bool upgraded) {
    return kol::MakeRef<ToolMeteorDrawer>(context, settings, mode, upgraded);
}

ToolMeteorDrawer::ToolMeteorDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                                   const Settings& settings, int32_t mode, bool upgraded)
    : CellDrawer(context),
      impactTime_(settings.impactTime),
      maxDestruction_(settings.MaxDestruction(mode, upgraded)),
      upgraded_(upgraded) {
    // Both templates are checked before any CopyEmitter, so a missing template throws before any
    // meteor is built. Big meteors are added first: the first big meteor starts at 0, and
    // PlaceMeteors spends the destruction budget on big footprints before small ones.
    RequireTemplates(context->GetScreen());
    AddMeteors(settings.bigCount, settings.bigSize, kBigTemplate, settings.timeRange, true);
    AddMeteors(settings.smallCount, settings.smallSize, kSmallTemplate, settings.timeRange, false);
    PlaceMeteors();
}

void ToolMeteorDrawer::AddMeteors(int32_t count, const CellPosition& size, const char* effectTemplate,
                                  float timeRange, bool firstStartsAtOnce) {
    for (int32_t index = 0; index < count; ++index) {
        Meteor meteor;
        meteor.size = size;
        meteor.effect = CopyEmitter(GetContext()->GetScreen(), effectTemplate);
        // Only the first meteor of a batch that asks to start at once gets 0; every other start is
        // a random share of timeRange. With a big count of 0, no meteor is forced to start at 0.
        meteor.startTime = firstStartsAtOnce && index == 0 ? 0.0f : timeRange * RandomShare();
        meteors_.push_back(meteor);
    }
}

int64_t ToolMeteorDrawer::CellWorth(const CellPosition& position) const {
    const Cell* cell = GetContext()->GetField().GetCellAt(position);
    if (cell == nullptr || !cell->IsReal() || claimed_.count(position) != 0 ||
        cell->symbol == Symbol::Empty) {
        return 0;
    }
    if (cell->symbol == Symbol::BuildingStone) {
        return kBuildingStoneWorth;
    }
    // Example: a cell with 2 tile layers and 1 chain is worth 1 + 20 + 20 = 41. The leading 1
    // gives a plain symbol some worth, so it still beats an empty cell.
    return 1 + kTileWorth * cell->tile + kChainWorth * cell->lock;
}

int64_t ToolMeteorDrawer::FootprintWorth(const CellPosition& position, const CellPosition& size) const {
    int64_t worth = 0;
    for (int32_t dx = 0; dx < size.x; ++dx) {
        for (int32_t dy = 0; dy < size.y; ++dy) {
            worth += CellWorth({position.x + dx, position.y + dy});
        }
    }
    return worth;
}

void ToolMeteorDrawer::PlaceMeteors() {
    const Field& field = GetContext()->GetField();
    // The budget is the whole grid's worth times the mode's share, taken while nothing is claimed
    // yet: a board worth 200 with a share of 0.5 gives 100.
    const double budget = static_cast<double>(FootprintWorth({0, 0}, {field.GetWidth(), field.GetHeight()})) *
                          static_cast<double>(maxDestruction_);
    int64_t gained = 0;
    for (Meteor& meteor : meteors_) {
        // The budget is tested before each placement, so the last best place may overshoot it:
        // with a budget of 100, gains of 80 and then 50 reach 130, and the third meteor goes to a
        // random place.
        if (static_cast<double>(gained) < budget) {
            const auto [place, worth] = ChooseBestPlace(meteor.size);
            meteor.position = place;
            gained += worth;
        } else {
            meteor.position = ChooseRandomPlace(meteor.size);
        }
        // Every meteor claims its cells, random ones too, so those cells are worth 0 to later
        // searches and meteors spread out instead of stacking.
        Claim(meteor);
    }
}

// Scans x outer, y inner over every place whose footprint touches the grid.
std::pair<CellPosition, int64_t> ToolMeteorDrawer::ChooseBestPlace(const CellPosition& size) const {
    const Field& field = GetContext()->GetField();
    // best starts at 0 and equal worths are kept, so when no footprint is worth anything every
    // scanned place ties at 0; bestPlaces is never empty, and the pick is uniform over the whole
    // scan.
    int64_t best = 0;
    std::vector<CellPosition> bestPlaces;
    for (int32_t x = 1 - size.x; x < field.GetWidth() + size.x - 1; ++x) {
        for (int32_t y = 1 - size.y; y < field.GetHeight() + size.y - 1; ++y) {
            const int64_t worth = FootprintWorth({x, y}, size);
            if (worth > best) {
                best = worth;
                bestPlaces.clear();
            }
            if (worth == best) {
                bestPlaces.push_back({x, y});
            }
        }
    }
    // A uniform pick among the places that share the best worth.
    const size_t chosen = static_cast<size_t>(kol::Random()) % bestPlaces.size();
    return {bestPlaces[chosen], best};
}

CellPosition ToolMeteorDrawer::ChooseRandomPlace(const CellPosition& size) const {
    const Field& field = GetContext()->GetField();
    CellPosition place;
    for (int tries = 0; tries < kRandomPlaceTries; ++tries) {
        // Here the top-left is always inside the grid, unlike in the best-place scan. If no try
        // finds any worth, the last place tried is kept.
        place.y = kol::Random() % field.GetHeight();
        place.x = kol::Random() % field.GetWidth();
        if (FootprintWorth(place, size) > 0) {
            break;
        }
    }
    return place;
}

void ToolMeteorDrawer::Claim(const Meteor& meteor) {
    for (int32_t dx = 0; dx < meteor.size.x; ++dx) {
        for (int32_t dy = 0; dy < meteor.size.y; ++dy) {
            claimed_.insert({meteor.position.x + dx, meteor.position.y + dy});
        }
    }
}

bool ToolMeteorDrawer::Update(float dt) {
    // A zero or negative step neither advances time nor ends the tool.
    if (dt <= 0.0f) {
        return true;
    }
    time_ += dt;
    kol::CadiSoundEngine& sounds = GetContext()->GetScreen().GetContext().GetSoundEngine();
    bool running = false;
    for (Meteor& meteor : meteors_) {
        // A meteor that is not due yet keeps the tool running.
        if (meteor.startTime > time_) {
            running = true;
            continue;
        }
        // localTime is 0 only on the first frame after the meteor's start, because dt is positive
        // here and is added below.
        if (meteor.localTime == 0.0f) {
            sounds.Play("tool_8_move");
        }
        // This fires on the one frame whose step crosses the impact time. Example: with impact
        // 1.0, localTime 0.98 and dt 0.033, the meteor strikes; the next frame starts at 1.013,
        // already past the impact time.
        if (meteor.localTime < impactTime_ && impactTime_ <= meteor.localTime + dt) {
            Strike(meteor);
        }
        meteor.localTime += dt;
        MoveEffect(meteor, dt);
        // A meteor whose effect ends early still strikes.
        running = running || meteor.localTime < impactTime_ ||
                  (meteor.effect && meteor.effect->GetEmitter().IsPlaying());
    }
    return running;
}

void ToolMeteorDrawer::Strike(const Meteor& meteor) {
    GetContext()->GetScreen().GetContext().GetSoundEngine().Play(ToolSoundName("tool_8_", upgraded_));
    MatchLogic& logic = GetContext()->GetMatchLogic();
    for (int32_t dx = 0; dx < meteor.size.x; ++dx) {
        for (int32_t dy = 0; dy < meteor.size.y; ++dy) {
            // Each footprint cell goes to StrikeToolTarget in column order at the moment of
            // impact, not at placement.
            StrikeToolTarget(logic, {meteor.position.x + dx, meteor.position.y + dy});
        }
    }
}

void ToolMeteorDrawer::MoveEffect(Meteor& meteor, float dt) {
    if (!meteor.effect) {
        return;
    }
    // The footprint's centre in cell units: top-left 2,3 with size 2,2 gives 3,4, which is then
    // mapped through CellToScreen. The emitter is placed again every frame, before it updates.
    const kol::FloatPoint centre = GetContext()->CellToScreen(
        {static_cast<float>(meteor.position.x) + static_cast<float>(meteor.size.x) * 0.5f,
         static_cast<float>(meteor.position.y) + static_cast<float>(meteor.size.y) * 0.5f});
    PlaceOnBoard(meteor.effect->GetEmitter().GetPlacement(), centre);
    meteor.effect->Update(dt);
}

// Meteors that have not started yet are not shown.
void ToolMeteorDrawer::Draw() {
    for (const Meteor& meteor : meteors_) {
        if (meteor.effect && meteor.startTime <= time_) {
            meteor.effect->Draw();
        }
    }
}

}  // namespace Ombrion
