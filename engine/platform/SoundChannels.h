#pragma once

#include <cstdint>
#include <string>

namespace kol {

// The volume channels every sound belongs to; their names are the keys of the
// player's stored volumes.
enum SoundChannel : int32_t {
    SoundChannelEffects = 0,
    SoundChannelBackground = 1,
    SoundChannelMusic = 2,
};
inline constexpr int32_t kSoundChannelCount = 3;

// The user's volume of a channel until a player chooses another.
inline constexpr float kDefaultSoundVolume = 0.7f;

// 0 "Effects", 1 "Background", any other "Music".
std::string GetSoundChannelName(int32_t channel);

}  // namespace kol
