#pragma once

#include <cstdint>

namespace Ombrion {

// When a tool's hint is due: a tool that has become ready has its hint
// shown after two seconds of play. The wait starts again whenever the level
// is not being played, and a tool that becomes ready later takes the hint
// over with a new wait.
class ToolHint {
public:
    // Seconds of play a newly ready tool waits before its hint.
    static constexpr float kDelay = 2.0f;

    void Await(int32_t kind);
    // Drops the tool that waits, for new progress or a new level: the wait
    // runs out without a hint.
    void Forget() { kind_ = -1; }
    // One frame; answers the tool whose hint is due now, -1 for none.
    int32_t Update(float dt, bool playing);

private:
    float timer_ = 0.0f;
    int32_t kind_ = -1;
};

}  // namespace Ombrion
