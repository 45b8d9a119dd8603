#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/tools/BoltPaths.h"
#include "game/rules/Cell.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

class MatchResourceScreen;

// The Bolt tool on the board: from the cell it is dropped on, three random
// zigzag paths grow one step at a time (BoltPaths). Every cell a step lands
// on is held and marked with effects; after the last step all of them are
// struck at once through the match rules, and the drawer ends.
//
// Settings from the screen's "Properties": "ToolBolt/CellCount" and
// "ToolBolt/UpgradeCellCount" (growth steps, default 5, at least 1) and
// "ToolBolt/Duration" (seconds from the drop to the strike, default 1).
// Particle emitters of the screen, required, with "Up" after the name for the
// upgraded bolt: "ToolBoltStart" and "ToolBoltMarker" on every cell,
// "ToolBoltLink1" and "ToolBoltLink2" on the cell a one- or two-cell step
// reaches. Sounds: "tool_4_normal", "tool_4_upgrade" at the drop.
class ToolBoltDrawer : public CellDrawer {
public:
    // The layer of the field drawer that runs the tools.
    static constexpr int kFieldLayer = 7;

    // One cell of the bolt with its effects; the first has no link.
    struct Segment {
        CellPosition position;
        kol::RefCounterPtr<Cell> heldCell;
        kol::RefCounterPtr<kol::TParticleEmitter> startEffect;
        kol::RefCounterPtr<kol::TParticleEmitter> markerEffect;
        kol::RefCounterPtr<kol::TParticleEmitter> linkEffect;
    };

    // A bolt on the cell; none when the cell is outside the grid, no real
    // cell, held, empty or the stone. Throws the T-object-not-found error
    // when the screen lacks one of the effects.
    static kol::RefCounterPtr<ToolBoltDrawer> Create(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                     bool upgraded, const CellPosition& cell);

    ToolBoltDrawer(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context,
                   bool upgraded);

    // False once the bolt has struck and its effects are hidden.
    bool Update(float dt) override;
    void Draw() override;

    int32_t GetCellCount() const { return cellCount_; }
    float GetStepTime() const { return stepTime_; }
    int32_t GetSteps() const { return steps_; }
    const std::vector<Segment>& GetSegments() const { return segments_; }
    const BoltPaths& GetPaths() const { return paths_; }

private:
    // The names of the screen's emitters the segments copy.
    struct EffectNames {
        std::string start;
        std::string marker;
        std::string link1;
        std::string link2;
    };

    static EffectNames RequireEffects(const MatchResourceScreen& screen, bool upgraded);
    void AddStepSegment();
    void AddSegment(const CellPosition& position, const kol::RefCounterPtr<kol::TParticleEmitter>& link);
    kol::RefCounterPtr<kol::TParticleEmitter> CopyLink(const BoltPaths::Step& step) const;
    void Strike();
    // Places and advances the effects; true while one of them still shows.
    bool UpdateEffects(float dt);

    int32_t cellCount_ = 0;
    int32_t steps_ = 0;
    float stepTime_ = 0.0f;
    float timer_ = 0.0f;
    CellPosition start_;
    EffectNames effects_;
    std::vector<Segment> segments_;
    BoltPaths paths_;
};

}  // namespace Ombrion
