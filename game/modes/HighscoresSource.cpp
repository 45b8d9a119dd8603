/*
 * Returns a new GKHighscoresSource when the platform's social center reports itself available, and
 * otherwise a new ProfilesHighscoresSource, either one built over the given game state.
 */
#include "game/modes/HighscoresSource.h"

#include "engine/platform/PlatformServices.h"
#include "game/modes/GKHighscoresSource.h"
#include "game/modes/ProfilesHighscoresSource.h"

namespace Ombrion {

kol::RefCounterPtr<HighscoresSource> CreateHighscoresSource(const kol::RefCounterPtr<GameState>& state) {
    if (kol::GameSocialCenter::GetInstance()->IsAvailable()) {
        return kol::MakeRef<GKHighscoresSource>(state);
    }
    return kol::MakeRef<ProfilesHighscoresSource>(state);
}

}  // namespace Ombrion
