#pragma once

#include <string>

#include "engine/media/CadiSoundEngine.h"

namespace Ombrion {

// The music of a level screen: a minigame has its own track; every other
// level plays one of the "ingame" tracks, never the one that played last.
class LevelMusic {
public:
    // The engine outlives the music.
    explicit LevelMusic(kol::CadiSoundEngine& sounds) : sounds_(sounds) {}

    // Stops the running track and starts the next.
    void PlayNext(bool minigame);
    // Stops the running track, if any.
    void Stop();
    // The event of the running track, empty when none runs.
    const std::string& GetTrack() const { return track_; }

private:
    std::string ChooseLevelTrack() const;

    kol::CadiSoundEngine& sounds_;
    std::string track_;
    // The last track played, kept after Stop so that the next level changes the tune.
    std::string lastTrack_;
};

}  // namespace Ombrion
