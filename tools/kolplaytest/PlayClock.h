#pragma once

namespace Ombrion {

// The seconds a player sees pass on the adventure board: a fixed think time
// before each move, then the match screen's animations. Unset keys keep the
// match screen's own defaults.
struct PlayClock {
    static constexpr float kDefaultAnimationTime = 1.0f;

    float thinkTime = 1.0f;
    // An accepted swap.
    float swapTime = kDefaultAnimationTime;
    // A destroyed ball's cell stays held this long before anything falls into it.
    float removeTime = kDefaultAnimationTime;
    // One cell of a fall.
    float moveTime = kDefaultAnimationTime;
    // The fade-in of a new ball.
    float createTime = kDefaultAnimationTime;
    // The flight of a joker run's trails to their cells.
    float jokerM4TrailTime = 0.0f;
    float jokerM5TrailTime = 0.0f;
};

// The animation times from the match screen's properties in the resource
// loader's current data, with the given think time.
PlayClock ReadPlayClock(float thinkTime);

// The adventure screen's joker levels: a joker is allowed from its level
// number on (the level index plus one).
struct JokerLevels {
    int m4 = 1;
    int m5 = 1;
};

JokerLevels ReadJokerLevels();

}  // namespace Ombrion
