/*
 * Maps a game mode to the lowercase element name of its saved data; any other value gives "".
 */
#include "game/state/GameMode.h"

namespace Ombrion {

std::string GetModeName(int32_t mode) {
    switch (mode) {
        case GameMode::Adventure:
            return "adventure";
        case GameMode::Tournament:
            return "tournament";
        default:
            return {};
    }
}

}  // namespace Ombrion
