#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"
#include "game/modes/HighscoresSourceEventSink.h"

namespace Ombrion {

class GameState;

// Delivers ranked highscore entries and the size of one selection on request;
// every answer arrives as an event, at once or later.
class HighscoresSource : public kol::RefCounter, public kol::EventSourceT<HighscoresSourceEventSink> {
public:
    // The selection every list starts with: scope 0, all periods.
    static constexpr int32_t kDefaultScope = 0;
    static constexpr int32_t kDefaultPeriod = 2;

    // The name under which the player's own current line is shown.
    virtual std::string GetPlayerName() const = 0;
    // Selects a list and starts fetching it; fires OnHighscoresReset.
    virtual void Request(int32_t scope, int32_t period) = 0;
    // Whether the scope selection means anything.
    virtual bool SupportsScopes() const = 0;
    virtual bool IsSocial() const = 0;
    virtual int32_t GetScope() const = 0;
    virtual int32_t GetPeriod() const = 0;
    // Answered by OnHighscoresCount or OnHighscoresUnavailable.
    virtual void RequestCount() = 0;
    // The entries of ranks first to last; answered by OnHighscoresEntries or
    // OnHighscoresUnavailable.
    virtual void RequestRange(int32_t first, int32_t last) = 0;
};

// A new source for each caller: the social service's when it is available,
// otherwise the one over the player profiles of this machine.
kol::RefCounterPtr<HighscoresSource> CreateHighscoresSource(const kol::RefCounterPtr<GameState>& state);

}  // namespace Ombrion
