#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/FadingEffect.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TPanel.h"

namespace Ombrion {

// A firework over a building that was just built or upgraded: a clone of the
// map's top-level "FireworkPanel" placed at the point, alive while one of the
// panel's own particle emitters still plays. Without the panel it is dead
// from the start and draws nothing.
class BuildingFirework : public kol::FadingEffect {
public:
    BuildingFirework(kol::TScreen& mapScreen, const kol::FloatPoint& position);

    bool IsAlive() const override;
    void Update(float seconds) override;
    void Draw() override;

    // Null without a "FireworkPanel".
    kol::TPanel* GetPanel() const { return panel_.Get(); }

private:
    kol::RefCounterPtr<kol::TPanel> panel_;
};

}  // namespace Ombrion
