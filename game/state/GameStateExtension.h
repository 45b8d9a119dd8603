#pragma once

#include <cstdint>

#include "game/rules/SymbolCode.h"

namespace Ombrion {

// A mode's level state as the screens and panels see it, whatever the mode.
class GameStateExtension {
public:
    // What the tools panel shows of a tool.
    enum ToolState : int32_t {
        Hidden = 0,
        ShownNotUsable = 1,
        Usable = 2,
    };

    virtual ~GameStateExtension() = default;

    // 0 hidden, 1 shown but not usable, 2 usable when affordable and cooled down.
    virtual int32_t GetToolState(int32_t toolKind) const = 0;
    // The current level's time limit, seconds.
    virtual float GetTimeLimit() const = 0;
    // The elapsed time up to which collected bonus symbols pay into the account.
    virtual float GetBonusPayLimit() const = 0;
    virtual float GetElapsedTime() const = 0;
    virtual void SetElapsedTime(float seconds) = 0;
    // Gives time back to the player.
    virtual void AddBonusTime(float seconds) = 0;
    virtual bool IsLevelSolved() const = 0;
    virtual bool IsTimeUp() const = 0;
    // The mode screens mark play as running or stopped.
    virtual void SetRunState(bool running) = 0;
    virtual bool IsRunning() const = 0;
    // The rules of one frame: solved test, clock, time-up test and their events.
    virtual void Update(float dt) = 0;
    // An amount of one symbol was collected.
    virtual void OnSymbolCollected(SymbolCode symbol, float amount) = 0;

    // The mode's selected tool, 0 to 8.
    virtual int32_t GetSelectedTool() const = 0;
    virtual void SetSelectedTool(int32_t toolKind) = 0;
};

}  // namespace Ombrion
