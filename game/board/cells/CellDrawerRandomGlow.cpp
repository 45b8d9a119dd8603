/*
 * Sends waves of glow emitters across the board's diagonals, from the top-left corner toward the
 * bottom-right one. StartWaveWhenDue adds a wave after a random delay, and AdvanceWaves steps each
 * wave one diagonal every stepTime_. LightDiagonal spawns copies of the "TileGlow" emitter on that
 * diagonal's real cells. UpdateGlows plays the glows and drops the finished ones. Once stopped, no
 * new wave starts and running waves freeze, while their glows play out.
 */
#include "game/board/cells/CellDrawerRandomGlow.h"

#include <algorithm>

#include "engine/core/base/Random.h"
#include "engine/core/resources/SettingsNode.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/rules/CellTest.h"

namespace Ombrion {

namespace {

constexpr const char* kGlowName = "TileGlow";
// The divisor that scales Random() into the delay range.
constexpr float kRandomRange = 32767.0f;

}  // namespace

CellDrawerRandomGlow::CellDrawerRandomGlow(const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context) {
    const MatchResourceScreen& screen = context->GetScreen();
    screen.GetObjects().FindObjectRecursive(kGlowName, pattern_);
    const kol::RefCounterPtr<kol::SettingsNode> properties = screen.GetPropertiesNode();
    delayMin_ = properties->GetFloat("FieldGlow/DelayMin", delayMin_);
    delayMax_ = properties->GetFloat("FieldGlow/DelayMax", delayMax_);
    stepTime_ = properties->GetFloat("FieldGlow/RowGlowTime", stepTime_);
}

bool CellDrawerRandomGlow::Update(float dt) {
    if (!pattern_) {
        return false;
    }
    StartWaveWhenDue(dt);
    AdvanceWaves(dt);
    UpdateGlows(dt);
    return true;
}

// A stopped drawer starts no wave: it could never move.
void CellDrawerRandomGlow::StartWaveWhenDue(float dt) {
    // timeUntilNextWave_ starts at 0, so the first wave starts on the first update.
    timeSinceLastWave_ += dt;
    if (stopped_ || timeSinceLastWave_ < timeUntilNextWave_) {
        return;
    }
    // A new wave starts at diagonal 0; each step increments the diagonal before lighting it.
    waves_.push_back(Wave{});
    timeSinceLastWave_ = 0.0f;
    timeUntilNextWave_ = DrawWaveDelay();
}

float CellDrawerRandomGlow::DrawWaveDelay() const {
    // With the default 20 and 40, a random ratio of 0.5 gives a delay of 30 seconds.
    return delayMin_ + (delayMax_ - delayMin_) * static_cast<float>(kol::Random()) / kRandomRange;
}

// A wave ends with the step after the diagonal of the bottom-right corner.
void CellDrawerRandomGlow::AdvanceWaves(float dt) {
    const Field& field = GetContext()->GetField();
    // A board 8 wide and 9 high gives 17, and a wave is erased once its diagonal reaches 17.
    const int diagonalCount = field.GetWidth() + field.GetHeight();
    for (auto wave = waves_.begin(); wave != waves_.end();) {
        wave->timer += dt;
        // Stopped waves stay in the list, with their timers growing, but never step.
        if (wave->timer <= stepTime_ || stopped_) {
            ++wave;
            continue;
        }
        wave->timer = 0.0f;
        wave->diagonal += 1;
        if (wave->diagonal >= diagonalCount) {
            wave = waves_.erase(wave);
            continue;
        }
        LightDiagonal(wave->diagonal);
        ++wave;
    }
}

void CellDrawerRandomGlow::LightDiagonal(int diagonal) {
    const Field& field = GetContext()->GetField();
    const CellTestTile isReal;
    // Position (x, diagonal - x) walks the diagonal; a cell that GetCellAt does not return, or
    // that fails CellTestTile, gets no glow.
    for (int x = 0; x <= diagonal; ++x) {
        const CellPosition position{x, diagonal - x};
        const Cell* cell = field.GetCellAt(position);
        if (cell == nullptr || !isReal.Test(*cell, field)) {
            continue;
        }
        // Each glow is a copy of the pattern, unlinked from its parent and enabled, so it plays
        // alone at the cell centre.
        auto glow = kol::MakeRef<kol::TParticleEmitter>(*pattern_);
        glow->SetParentLink(nullptr);
        glow->SetEnabled(true);
        PlaceOnBoard(glow->GetEmitter().GetPlacement(),
                     GetContext()->CellToScreen(
                         {static_cast<float>(x) + 0.5f, static_cast<float>(position.y) + 0.5f}));
        glows_.push_back(glow);
    }
}

void CellDrawerRandomGlow::UpdateGlows(float dt) {
    for (const kol::RefCounterPtr<kol::TParticleEmitter>& glow : glows_) {
        glow->Update(dt);
    }
    // Glows are dropped only after their update, once they stop playing.
    std::erase_if(glows_, [](const auto& glow) { return !glow->GetEmitter().IsPlaying(); });
}

void CellDrawerRandomGlow::Draw() {
    for (const kol::RefCounterPtr<kol::TParticleEmitter>& glow : glows_) {
        glow->Draw();
    }
}

}  // namespace Ombrion
