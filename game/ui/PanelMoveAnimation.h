#pragma once

#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/TObject.h"

namespace Ombrion {

// A panel that slides in from outside and out again. Its position runs from
// -1 (fully out) to 0 (fully in) in units of the whole way; the panel's
// second position offset is the position times the size, so a panel at rest
// in its layout place is fully in. Moving in, the last 15 % of the way is
// eased down to a hundredth of the start speed.
//
// Settings (the child "Move", required): "StartSpeed" (ways per second, 1 by
// default) and "Size" (the offset of the fully moved-out panel, "x,y", 0,0 by
// default).
class PanelMoveAnimation : public kol::RefCounter {
public:
    enum class Direction { Out = -1, Still = 0, In = 1 };

    // The position offset of the panel's placement that holds the slide; the
    // layout's "Position{ff}" is the first.
    static constexpr int kMoveOffset = 1;
    // The share of the way moved in at full speed, before the easing.
    static constexpr float kEaseStart = 0.85f;
    // The speed at the end of the easing, as a share of the start speed.
    static constexpr float kEndSpeedShare = 0.01f;

    // Reads the child "Move" of the settings, or of the panel's own settings
    // when none are given, and moves the panel out at once. Throws the
    // missing-child error without "Move", and for a panel without a graphic.
    explicit PanelMoveAnimation(const kol::RefCounterPtr<kol::TObject>& panel,
                                const kol::RefCounterPtr<kol::SettingsNode>& settings = nullptr);

    // Advances every moving animation by the frame time step of the
    // renderer's clock of its panel's screen.
    static void UpdateAll(const std::vector<kol::RefCounterPtr<PanelMoveAnimation>>& animations);

    // In or Out starts a move from where the panel stands; a move stops by
    // itself at its end.
    void SetDirection(Direction direction) { direction_ = direction; }
    Direction GetDirection() const { return direction_; }
    // One step of the given seconds; nothing while still.
    void Advance(float seconds);

    float GetPosition() const { return position_; }
    float GetStartSpeed() const { return startSpeed_; }
    const kol::FloatPoint& GetSize() const { return size_; }
    kol::TObject& GetPanel() const { return *panel_; }

private:
    // The start speed, eased down over the last stretch of a move in.
    float GetSpeed() const;
    void PlacePanel();

    kol::RefCounterPtr<kol::TObject> panel_;
    float startSpeed_ = 1.0f;
    kol::FloatPoint size_;
    float position_ = -1.0f;
    Direction direction_ = Direction::Still;
};

}  // namespace Ombrion
