/*
 * Builds the combo and level-music event names from the header's constants, and lists every name
 * of each family.
 */
#include "game/state/SoundEventNames.h"

#include <cstdio>

namespace Ombrion {

std::string GetComboSoundName(int32_t size, int32_t level) {
    // Nothing is clamped: size 7 with level 2 gives "dead_combo7_2".
    return "dead_combo" + std::to_string(size) + "_" + std::to_string(level);
}

std::vector<std::string> ListComboSoundNames() {
    std::vector<std::string> names;
    for (int32_t size = kSmallestComboSoundSize; size <= kLargestComboSoundSize; ++size) {
        for (int32_t level = 1; level <= kHighestComboSoundLevel; ++level) {
            names.push_back(GetComboSoundName(size, level));
        }
    }
    return names;
}

std::string GetLevelMusicName(int number) {
    char name[16];
    // %02d pads to two digits: 3 gives "ingame03" and 12 gives "ingame12".
    std::snprintf(name, sizeof(name), "ingame%02d", number);
    return name;
}

std::vector<std::string> ListLevelMusicNames() {
    std::vector<std::string> names;
    for (int number = 1; number <= kLevelMusicCount; ++number) {
        names.push_back(GetLevelMusicName(number));
    }
    // The minigame track is appended after the numbered tracks.
    names.emplace_back(kMinigameMusic);
    return names;
}

}  // namespace Ombrion
