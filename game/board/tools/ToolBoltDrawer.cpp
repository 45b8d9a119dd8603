/*
 * Animates and resolves a bolt tool dropped on a cell. Create refuses cells that are not tool
 * targets; the constructor reads the cell count and duration, asks for the four effects and adds
 * the first segment on the target. Each step, Update asks BoltPaths for a new cell and adds a
 * segment that holds it, with start, marker and link effects. After the last step Strike releases
 * every held cell, destroys the symbols on those still valid as targets and disables the effects.
 * Update returns true while steps remain or an enabled effect still plays.
 */
#include "game/board/tools/ToolBoltDrawer.h"

#include <algorithm>

#include "engine/media/CadiSoundEngine.h"
#include "engine/media/MagicParticleEffectsFile.h"
#include "engine/screens/GameContext.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolStrike.h"
#include "game/rules/CellTest.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

namespace {

constexpr int32_t kDefaultCellCount = 5;
constexpr float kDefaultDuration = 1.0f;

// The emission angle, in degrees, of a link that a step in the direction reaches.
float LinkAngle(const CellPosition& direction) {
    if (direction.x > 0) {
        return 180.0f;
    }
    if (direction.x < 0) {
        // A zero direction falls through to 270, the same as a step with negative y.
        return 0.0f;
    }
    return direction.y > 0 ? 90.0f : 270.0f;
}

// The segment's effects that are present: the first segment has no link.
std::vector<kol::TParticleEmitter*> EffectsOf(const ToolBoltDrawer::Segment& segment) {
    std::vector<kol::TParticleEmitter*> effects;
    for (const kol::RefCounterPtr<kol::TParticleEmitter>* effect :
         {&segment.startEffect, &segment.markerEffect, &segment.linkEffect}) {
        // Empty pointers are skipped, so callers only ever get present effects.
        if (*effect) {
            effects.push_back(effect->Get());
        }
    }
    return effects;
}

}  // namespace

kol::RefCounterPtr<ToolBoltDrawer> ToolBoltDrawer::Create(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                          bool upgraded, const CellPosition& cell) {
    // Returns null, starting nothing, when the cell is not a tool target.
    if (!IsToolTarget(context->GetField(), cell)) {
        return nullptr;
    }
    return kol::MakeRef<ToolBoltDrawer>(cell, context, upgraded);
}

ToolBoltDrawer::ToolBoltDrawer(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context,
                               bool upgraded)
    : CellDrawer(context), start_(cell), paths_(cell) {
    const MatchResourceScreen& screen = context->GetScreen();
    const kol::RefCounterPtr<kol::SettingsNode> properties = screen.GetPropertiesNode();
    const char* countKey = upgraded ? "ToolBolt/UpgradeCellCount" : "ToolBolt/CellCount";
    // Fewer than one step would never strike and keep the target held.
    cellCount_ = std::max(properties->GetInt(countKey, kDefaultCellCount), 1);
    const float duration = std::max(properties->GetFloat("ToolBolt/Duration", kDefaultDuration), 0.0f);
    // Example: a Duration of 1 and 5 cells give 0.2 s per step; a Duration of 0 or less makes
    // stepTime_ 0, and every step then comes in the first update.
    stepTime_ = duration / static_cast<float>(cellCount_);
    timer_ = stepTime_;
    effects_ = RequireEffects(screen, upgraded);
    // The target itself is the first segment, held from now on and with no link.
    AddSegment(start_, nullptr);
    screen.GetContext().GetSoundEngine().Play(upgraded ? "tool_4_upgrade" : "tool_4_normal");
}

ToolBoltDrawer::EffectNames ToolBoltDrawer::RequireEffects(const MatchResourceScreen& screen, bool upgraded) {
    const std::string suffix = upgraded ? "Up" : "";
    EffectNames names{"ToolBoltStart" + suffix, "ToolBoltMarker" + suffix, "ToolBoltLink1" + suffix,
                      "ToolBoltLink2" + suffix};
    for (const std::string* name : {&names.start, &names.marker, &names.link1, &names.link2}) {
        RequireEmitter(screen, *name);
    }
    return names;
}

void ToolBoltDrawer::AddStepSegment() {
    const std::optional<BoltPaths::Step> step = paths_.ChooseStep(GetContext()->GetField());
    // When ChooseStep finds no free cell no segment is added, but Update still counts the step, so
    // the strike keeps its timing.
    if (step) {
        AddSegment(step->GetTarget(), CopyLink(*step));
    }
}

kol::RefCounterPtr<kol::TParticleEmitter> ToolBoltDrawer::CopyLink(const BoltPaths::Step& step) const {
    kol::RefCounterPtr<kol::TParticleEmitter> link =
        CopyEmitter(GetContext()->GetScreen(), step.length == 1 ? effects_.link1 : effects_.link2);
    // Only magic-particle emitters are turned; any other keeps its own direction.
    if (auto* magic = dynamic_cast<kol::MagicParticleEmitter*>(&link->GetEmitter())) {
        kol::MagicParticleEmitter::SetDirection(*magic, LinkAngle(step.direction));
    }
    return link;
}

void ToolBoltDrawer::AddSegment(const CellPosition& position,
                                const kol::RefCounterPtr<kol::TParticleEmitter>& link) {
    const MatchResourceScreen& screen = GetContext()->GetScreen();
    // Each segment holds its cell from the moment it is added until Strike releases it.
    segments_.push_back({position, HoldCell(position), CopyEmitter(screen, effects_.start),
                         CopyEmitter(screen, effects_.marker), link});
}

bool ToolBoltDrawer::Update(float dt) {
    if (steps_ < cellCount_) {
        // A long frame may take several steps; the strike still comes
        // Duration seconds after the drop.
        timer_ -= dt;
        // Example: with stepTime_ 0.2 and a 0.45 s frame, timer_ drops from 0.2 to -0.25, two
        // steps are taken, and it ends at 0.15.
        while (timer_ <= 0.0f && steps_ < cellCount_) {
            timer_ += stepTime_;
            ++steps_;
            AddStepSegment();
        }
        // Strike runs in the frame that takes the last step; later calls skip this block, so it
        // runs only once.
        if (steps_ == cellCount_) {
            Strike();
        }
    }
    const bool effectsShown = UpdateEffects(dt);
    return steps_ < cellCount_ || effectsShown;
}

void ToolBoltDrawer::Strike() {
    MatchLogic& logic = GetContext()->GetMatchLogic();
    for (Segment& segment : segments_) {
        if (segment.heldCell) {
            // Every held cell is released before the target check, so a cell that has stopped
            // being a target is still let go.
            ReleaseCell(*segment.heldCell);
            segment.heldCell = nullptr;
        }
        if (IsToolTarget(logic.GetField(), segment.position)) {
            Cell& cell = *logic.GetField().GetCell(segment.position);
            // The guard spans both the destruction of the symbol and the collection of the
            // building stone on this cell.
            const MatchLogic::SettleGuard guard(logic);
            logic.DestroySymbol(cell);
            logic.CollectBuildingStone(segment.position);
        }
        // Effects are disabled even on cells left untouched.
        for (kol::TParticleEmitter* effect : EffectsOf(segment)) {
            effect->SetEnabled(false);
        }
    }
}

bool ToolBoltDrawer::UpdateEffects(float dt) {
    bool shown = false;
    for (const Segment& segment : segments_) {
        // Adding 0.5 to both cell coordinates places every effect at its cell's centre.
        const kol::FloatPoint centre = GetContext()->CellToScreen(
            {static_cast<float>(segment.position.x) + 0.5f, static_cast<float>(segment.position.y) + 0.5f});
        for (kol::TParticleEmitter* effect : EffectsOf(segment)) {
            PlaceOnBoard(effect->GetEmitter().GetPlacement(), centre);
            effect->Update(dt);
            // Disabled effects are still updated but never count as shown.
            shown = shown || (effect->IsEnabled() && effect->GetEmitter().IsPlaying());
        }
    }
    return shown;
}

void ToolBoltDrawer::Draw() {
    for (const Segment& segment : segments_) {
        for (kol::TParticleEmitter* effect : EffectsOf(segment)) {
            // Only enabled effects are drawn, so after the strike nothing of the bolt is visible.
            if (effect->IsEnabled()) {
                effect->Draw();
            }
        }
    }
}

}  // namespace Ombrion
