/*
 * Picks and plays a level screen's music through the sound engine, keeping the last track so that
 * the next pick can skip it; Stop stops the engine event only while a track runs.
 */
#include "game/modes/LevelMusic.h"

#include "engine/core/base/Random.h"
#include "game/state/SoundEventNames.h"

namespace Ombrion {

// Any track but the last one, each as likely.
std::string LevelMusic::ChooseLevelTrack() const {
    int last = 0;
    for (int number = 1; number <= kLevelMusicCount; ++number) {
        if (lastTrack_ == GetLevelMusicName(number)) {
            last = number;
        }
    }
    // No match, as before any level or after the minigame track, lets every track be drawn.
    if (last == 0) {
        return GetLevelMusicName(kol::Random() % kLevelMusicCount + 1);
    }
    // With four tracks and track 2 last, the draw gives 1 to 3, and 2 or 3 shift to 3 or 4, so
    // each other track is equally likely.
    int number = kol::Random() % (kLevelMusicCount - 1) + 1;
    if (number >= last) {
        ++number;
    }
    return GetLevelMusicName(number);
}

void LevelMusic::PlayNext(bool minigame) {
    Stop();
    track_ = minigame ? std::string(kMinigameMusic) : ChooseLevelTrack();
    lastTrack_ = track_;
    sounds_.Play(track_);
}

void LevelMusic::Stop() {
    if (track_.empty()) {
        return;
    }
    sounds_.StopEvent(track_);
    track_.clear();
}

}  // namespace Ombrion
