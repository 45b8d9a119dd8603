/*
 * Maps channel numbers to their stored volume names; any number other than effects or background
 * reads as Music.
 */
#include "engine/platform/SoundChannels.h"

namespace kol {

std::string GetSoundChannelName(int32_t channel) {
    switch (channel) {
        case SoundChannelEffects:
            return "Effects";
        case SoundChannelBackground:
            return "Background";
        default:
            return "Music";
    }
}

}  // namespace kol
