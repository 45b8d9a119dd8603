#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TPanel.h"
#include "game/modes/HighscoresLineDrawer.h"
#include "game/modes/HighscoresSource.h"
#include "game/modes/HighscoresTable.h"
#include "game/modes/HighscoresTableEventSink.h"

namespace Ombrion {

// Shows a highscores table on a panel as animated lines: each change the
// table reports moves, fades or replaces single lines; anything it cannot
// follow, and every lasting language change, builds all lines again.
class HighscoresDrawer : public kol::RefCounter,
                         public HighscoresTableEventSink,
                         public kol::LocaleEventSink {
public:
    // Over a table of its own.
    HighscoresDrawer(const kol::RefCounterPtr<kol::TPanel>& panel,
                     const kol::RefCounterPtr<HighscoresSource>& source, int32_t lineCount, int64_t score);
    // Over a table another drawer shows as well.
    HighscoresDrawer(const kol::RefCounterPtr<kol::TPanel>& panel,
                     const kol::RefCounterPtr<HighscoresTable>& table);
    HighscoresDrawer(const HighscoresDrawer&) = delete;
    HighscoresDrawer& operator=(const HighscoresDrawer&) = delete;

    // Every frame: a pending rebuild, the table's retry, then the lines.
    void Update(float dt);

    const kol::RefCounterPtr<HighscoresTable>& GetTable() const { return table_; }
    // Lines that fade out before they leave are among them.
    const std::vector<kol::RefCounterPtr<HighscoresLineDrawer>>& GetLines() const { return lines_; }
    // The line showing the player's score; null while there is none.
    HighscoresLineDrawer* GetPlayerLine() const { return playerLine_.Get(); }
    // The line that belongs to the index and is not leaving; null when there is none.
    HighscoresLineDrawer* FindLine(int32_t line) const;

    // HighscoresTableEventSink
    void OnTableChanged(HighscoresTable& table) override;
    void OnCurrentScoreChanged(HighscoresTable& table, int32_t line, int64_t score) override;
    void OnCurrentLineMoved(HighscoresTable& table, int32_t from, int32_t to) override;
    void OnLineInserted(HighscoresTable& table, int32_t line) override;
    void OnCurrentLinePassed(HighscoresTable& table, int32_t line) override;

    // kol::LocaleEventSink
    void OnLanguageChanged(kol::Locale& locale, bool temporary) override;

private:
    void Subscribe();
    void Rebuild();
    kol::RefCounterPtr<HighscoresLineDrawer> AddLine(int32_t line);
    // Seconds of one line's slide or fade.
    float GetChangeTime() const;

    kol::RefCounterPtr<kol::TPanel> panel_;
    kol::RefCounterPtr<HighscoresTable> table_;
    std::vector<kol::RefCounterPtr<HighscoresLineDrawer>> lines_;
    kol::RefCounterPtr<HighscoresLineDrawer> playerLine_;
    bool rebuildPending_ = false;
    kol::EventSubscription tableSubscription_;
    kol::EventSubscription localeSubscription_;
};

}  // namespace Ombrion
