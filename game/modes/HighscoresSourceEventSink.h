#pragma once

#include <cstdint>
#include <vector>

#include "game/modes/HighscoresEntry.h"

namespace Ombrion {

class HighscoresSource;

// The answers of a highscore source, in slot order. Every handler does nothing
// by default.
class HighscoresSourceEventSink {
public:
    // The selection or the list changed: everything fetched so far is stale.
    virtual void OnHighscoresReset(HighscoresSource& /*source*/) {}
    virtual void OnHighscoresCount(HighscoresSource& /*source*/, int32_t /*count*/) {}
    // Ranks filled in, highest score first.
    virtual void OnHighscoresEntries(HighscoresSource& /*source*/,
                                     const std::vector<HighscoresEntry>& /*entries*/) {}
    // No selection, an empty list or an empty range.
    virtual void OnHighscoresUnavailable(HighscoresSource& /*source*/) {}

protected:
    ~HighscoresSourceEventSink() = default;
};

}  // namespace Ombrion
