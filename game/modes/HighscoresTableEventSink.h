#pragma once

#include <cstdint>

namespace Ombrion {

class HighscoresTable;

// What changed in a highscores table's lines, in slot order, so that a drawer
// can animate single lines. Every handler does nothing by default.
class HighscoresTableEventSink {
public:
    // Rebuild every line.
    virtual void OnTableChanged(HighscoresTable& /*table*/) {}
    // The player's line at the index shows a new score.
    virtual void OnCurrentScoreChanged(HighscoresTable& /*table*/, int32_t /*line*/, int64_t /*score*/) {}
    // The player's line moved up from line from to line to; the lines between
    // moved down by one.
    virtual void OnCurrentLineMoved(HighscoresTable& /*table*/, int32_t /*from*/, int32_t /*to*/) {}
    // A new entry took the line (the last but one); the entry that was there
    // moved to the last line and the former last line left.
    virtual void OnLineInserted(HighscoresTable& /*table*/, int32_t /*line*/) {}
    // The player's line stays the last one, but the entry above it is a new one.
    virtual void OnCurrentLinePassed(HighscoresTable& /*table*/, int32_t /*line*/) {}

protected:
    ~HighscoresTableEventSink() = default;
};

}  // namespace Ombrion
