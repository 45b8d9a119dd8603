#pragma once

#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// The Crown tool on the board: a crown effect on the target cell, and after a
// short wait every symbol of the target's row (upgraded: its column too) is
// hit through the match rules, each cell once, while trails fly from the
// target to both ends of the row (and column).
//
// Settings, "project/Game/Tools/Crown": "TrailsDelay" (seconds from the drop
// to the strike, default 0.4) and "TrailSpeed" (cells per second, default 1,
// must be positive). Effects among the match screen's objects: the particle
// emitters "ToolCrown" (copied on the target) and "ToolCrownTrail" (copied for
// every trail); without them the tool strikes unseen. Sounds: "tool_6_normal",
// "tool_6_upgrade".
class ToolCrownDrawer : public CellDrawer {
public:
    // The layer of the field drawer that holds the tools.
    static constexpr int kFieldLayer = 7;
    static constexpr const char* kSettingsPath = "project/Game/Tools/Crown";

    struct Trail {
        // -1, 0 or 1 in each direction.
        kol::FloatPoint direction;
        // In cells, from the top-left of the grid.
        kol::FloatPoint position;
        // Null once the trail has ended: it has left the board or its effect is over.
        kol::RefCounterPtr<kol::TParticleEmitter> effect;
    };

    // A drawer when the cell is a tool target, else null (the drop is refused).
    static kol::RefCounterPtr<ToolCrownDrawer> Create(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                      bool upgraded, const CellPosition& cell);

    // Throws when "TrailSpeed" is not positive: the trails would never leave the board.
    ToolCrownDrawer(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context,
                    bool upgraded);

    // False once the tool has struck and the crown effect and every trail have ended.
    bool Update(float dt) override;
    void Draw() override;

    bool HasStruck() const { return struck_; }
    float GetTrailsDelay() const { return trailsDelay_; }
    float GetTrailSpeed() const { return trailSpeed_; }
    const kol::RefCounterPtr<kol::TParticleEmitter>& GetCrownEffect() const { return crownEffect_; }
    const std::vector<Trail>& GetTrails() const { return trails_; }

private:
    void Strike();
    void StartTrail(const kol::FloatPoint& direction);
    // False once the trail has ended.
    bool UpdateTrail(Trail& trail, float dt) const;
    kol::FloatPoint CellCentreOnScreen(const kol::FloatPoint& cell) const;

    CellPosition cell_;
    bool upgraded_ = false;
    float trailsDelay_ = 0.0f;
    float trailSpeed_ = 0.0f;
    // Seconds left until the strike.
    float timer_ = 0.0f;
    bool struck_ = false;
    kol::RefCounterPtr<kol::TParticleEmitter> crownEffect_;
    std::vector<Trail> trails_;
};

}  // namespace Ombrion
