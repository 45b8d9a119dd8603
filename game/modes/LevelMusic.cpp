#include "game/modes/LevelMusic.h"

#include <cstdio>

#include "engine/core/base/Random.h"

namespace Ombrion {

std::string LevelMusic::LevelTrackName(int number) {
    char name[16];
    std::snprintf(name, sizeof(name), "ingame%02d", number);
    return name;
}

// Any track but the last one, each as likely.
std::string LevelMusic::ChooseLevelTrack() const {
    int last = 0;
    for (int number = 1; number <= kLevelTrackCount; ++number) {
        if (lastTrack_ == LevelTrackName(number)) {
            last = number;
        }
    }
    if (last == 0) {
        return LevelTrackName(kol::Random() % kLevelTrackCount + 1);
    }
    int number = kol::Random() % (kLevelTrackCount - 1) + 1;
    if (number >= last) {
        ++number;
    }
    return LevelTrackName(number);
}

void LevelMusic::PlayNext(bool minigame) {
    Stop();
    track_ = minigame ? std::string(kMinigameTrack) : ChooseLevelTrack();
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
