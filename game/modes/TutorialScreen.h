#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Geometry.h"

namespace Ombrion {

// The level screen as the tutorial controller needs it: what level is played
// and how, and the showing of a tutorial popup. Each Show call places the
// popup, runs it modally without shade and returns once it has closed.
class TutorialScreen {
public:
    virtual ~TutorialScreen() = default;

    // The adventure level index of the board.
    virtual int32_t GetLevelIndex() const = 0;
    // Seconds the level has been played.
    virtual float GetLevelElapsedTime() const = 0;
    virtual bool IsFreeplay() const = 0;
    // The player's press or drag goes on.
    virtual bool IsPlayerPressing() const = 0;

    // The popup of the id beside the board point (in cell units), its arrow
    // pointing at the point from a third of a cell away. While it shows, the
    // resource trail emits when asked.
    virtual void ShowTutorialAtCell(const std::string& id, const kol::FloatPoint& cellPoint,
                                    bool withResourceTrail) = 0;
    // The first-move popup at the board point (in cell units), with the hint
    // emitter playing there while it shows.
    virtual void ShowFirstMoveHint(const std::string& id, const kol::FloatPoint& cellPoint) = 0;
    // The popup of the id pointing at the resource panel.
    virtual void ShowTutorialAtResourcePanel(const std::string& id, bool withResourceTrail) = 0;
};

}  // namespace Ombrion
