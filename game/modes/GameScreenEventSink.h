#pragma once

namespace Ombrion {

class GameScreen;

// Hears a game screen once per drawn frame, after the screen and its overlay,
// so that what the listener draws lies over the whole screen.
class GameScreenEventSink {
public:
    virtual ~GameScreenEventSink() = default;

    virtual void OnGameScreenEvent(GameScreen& /*screen*/) {}
};

}  // namespace Ombrion
