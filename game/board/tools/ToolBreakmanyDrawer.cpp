/*
 * Runs the Breakmany tool's diamond strike. The constructor reads the size and two lists of waits,
 * holds every cell of the diamond and plays the start sound. Each Update advances two
 * RingCountdown clocks fed with those waits. When the strike clock yields a ring index, that
 * ring's cells are released and struck. When the effect clock yields one, a copy of the particle
 * template starts on each of that ring's cells. Effects that stop playing are dropped, and the
 * drawer lives until both clocks are done and no effect remains.
 */
#include "game/board/tools/ToolBreakmanyDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/screens/GameContext.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FlagScope.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolStrike.h"

namespace Ombrion {

namespace {

// The key's waits for the rings: exactly count of them, the missing ones 0.
std::vector<float> ReadWaits(const kol::SettingsNode& settings, const std::string& key, int count) {
    // Starting from count zeros means the result always has exactly count entries: pieces past
    // count are ignored, and missing or blank pieces stay 0. For example "0.2, ,0.5,0.1" with
    // count 3 gives 0.2, 0, 0.5.
    std::vector<float> waits(static_cast<size_t>(count), 0.0f);
    const std::vector<std::string> pieces = kol::SplitString(settings.GetString(key), ',');
    for (size_t index = 0; index < waits.size() && index < pieces.size(); ++index) {
        const std::string piece = kol::TrimBlanks(pieces[index]);
        if (piece.empty()) {
            continue;
        }
        const std::optional<float> wait = kol::ParseStrictNumber<float>(piece);
        // An endless wait would keep the diamond held for good.
        if (!wait || !std::isfinite(*wait)) {
            kol::ThrowException(std::string(ToolBreakmanyDrawer::kSettingsPath) + "/" + key +
                                ": not a number of seconds: \"" + piece + "\"");
        }
        waits[index] = *wait;
    }
    return waits;
}

struct BreakmanySettings {
    int size = 1;
    std::vector<float> delays;
    std::vector<float> effectDelays;
};

BreakmanySettings ReadSettings(bool upgraded) {
    const kol::RefCounterPtr<kol::SettingsNode> settings =
        kol::GetSettings(ToolBreakmanyDrawer::kSettingsPath);
    const std::string prefix = upgraded ? "Upgrade" : "";
    BreakmanySettings read;
    read.size = ToolBreakmanyDrawer::ReadSize(*settings, upgraded);
    read.delays = ReadWaits(*settings, prefix + "Delays", read.size);
    read.effectDelays = ReadWaits(*settings, prefix + "PEDelays", read.size);
    return read;
}

}  // namespace

int ToolBreakmanyDrawer::ReadSize(const kol::SettingsNode& settings, bool upgraded) {
    const std::string key = upgraded ? "UpgradeSize" : "Size";
    const int size = settings.GetInt(key, 1);
    if (size < 1 || size > kMaxSize) {
        kol::ThrowException(std::string(kSettingsPath) + "/" + key + ": not between 1 and " +
                            std::to_string(kMaxSize) + ": " + std::to_string(size));
    }
    return size;
}

kol::RefCounterPtr<ToolBreakmanyDrawer> ToolBreakmanyDrawer::Create(
    const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded, const CellPosition& cell) {
    if (!IsToolTarget(context->GetField(), cell)) {
        return nullptr;
    }
    return kol::MakeRef<ToolBreakmanyDrawer>(cell, context, upgraded);
}

ToolBreakmanyDrawer::ToolBreakmanyDrawer(const CellPosition& cell,
                                         const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded)
    : CellDrawer(context), target_(cell) {
    BreakmanySettings settings = ReadSettings(upgraded);
    size_ = settings.size;
    strikes_ = RingCountdown(std::move(settings.delays));
    effectRings_ = RingCountdown(std::move(settings.effectDelays));
    // Holds every position with |dx| + |dy| < size, which is the same diamond that Ring covers for
    // distances 0 to size - 1. Size 2 holds the target and its four side neighbours, 5 cells;
    // StrikeRing releases them ring by ring.
    for (int dx = 1 - size_; dx < size_; ++dx) {
        for (int dy = 1 - size_; dy < size_; ++dy) {
            if (std::abs(dx) + std::abs(dy) < size_) {
                HoldCell({cell.x + dx, cell.y + dy});
            }
        }
    }
    const MatchResourceScreen& screen = context->GetScreen();
    screen.GetContext().GetSoundEngine().Play(ToolSoundName("tool_3_", upgraded));
    effectTemplate_ = CopyEmitter(screen, upgraded ? "ToolBreakmanyUp" : "ToolBreakmany");
}

std::vector<CellPosition> ToolBreakmanyDrawer::Ring(const CellPosition& centre, int distance) {
    std::vector<CellPosition> ring;
    for (int dx = -distance; dx <= distance; ++dx) {
        // Each dx gives the cells above and below at dy = distance - |dx|. When dy is 0 only one
        // cell is added, so no cell repeats. Distance 0 gives just the centre. Distance 2 gives
        // (-2,0), (-1,-1), (-1,1), (0,-2), (0,2), (1,-1), (1,1), (2,0): four times the distance in
        // all.
        const int dy = distance - std::abs(dx);
        ring.push_back({centre.x + dx, centre.y - dy});
        if (dy != 0) {
            ring.push_back({centre.x + dx, centre.y + dy});
        }
    }
    return ring;
}

bool ToolBreakmanyDrawer::Update(float dt) {
    // A strike can call back into this drawer's Update. While the FlagScope keeps updating_ set,
    // such a nested call returns at once, so the clocks are not advanced twice in one frame.
    if (updating_) {
        return true;
    }
    const FlagScope updating(updating_);
    if (const std::optional<size_t> ring = strikes_.Advance(dt)) {
        StrikeRing(*ring);
    }
    if (const std::optional<size_t> ring = effectRings_.Advance(dt)) {
        StartEffectRing(*ring);
    }
    UpdateEffects(dt);
    // Effects still playing keep the drawer alive after the last ring. A ring still due keeps it
    // alive after the effects fade, so every held cell is released before it ends.
    return !strikes_.IsDone() || !effectRings_.IsDone() || !effects_.empty();
}

void ToolBreakmanyDrawer::Draw() {
    for (const kol::RefCounterPtr<kol::TParticleEmitter>& effect : effects_) {
        effect->Draw();
    }
}

void ToolBreakmanyDrawer::StrikeRing(size_t ring) {
    MatchLogic& logic = GetContext()->GetMatchLogic();
    for (const CellPosition& position : Ring(target_, static_cast<int>(ring))) {
        if (const Cell* cell = logic.GetField().GetCellAt(position)) {
            // The cell is released before the strike so that a held cell of the diamond can count
            // as a target again. Positions without a cell are still passed to StrikeToolTarget.
            ReleaseCell(*cell);
        }
        StrikeToolTarget(logic, position);
    }
    GetContext()->GetScreen().GetContext().GetSoundEngine().Play("dead_res" +
                                                                 std::to_string(kol::Random() % 4 + 1));
}

void ToolBreakmanyDrawer::StartEffectRing(size_t ring) {
    if (!effectTemplate_) {
        return;
    }
    for (const CellPosition& position : Ring(target_, static_cast<int>(ring))) {
        auto effect = kol::MakeRef<kol::TParticleEmitter>(*effectTemplate_);
        PlaceOnBoard(effect->GetEmitter().GetPlacement(),
                     GetContext()->CellToScreen(
                         {static_cast<float>(position.x) + 0.5f, static_cast<float>(position.y) + 0.5f}));
        effect->GetEmitter().SetEmitting(true);
        effects_.push_back(effect);
    }
}

void ToolBreakmanyDrawer::UpdateEffects(float dt) {
    for (const kol::RefCounterPtr<kol::TParticleEmitter>& effect : effects_) {
        effect->Update(dt);
    }
    // Faded effects are erased only after all of them have been updated, so an emitter that stops
    // this frame still gets its last update before it is dropped.
    const auto faded = std::remove_if(effects_.begin(), effects_.end(),
                                      [](const auto& effect) { return !effect->GetEmitter().IsPlaying(); });
    effects_.erase(faded, effects_.end());
}

}  // namespace Ombrion
