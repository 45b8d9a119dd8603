#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "game/modes/HighscoresSource.h"
#include "game/modes/HighscoresTableEventSink.h"

namespace Ombrion {

// The few lines of a live highscore panel: the best entries of a source and,
// among them, the line of the score being played. With a local source the
// place of the score in the whole list is found by a search over ranks, and
// the entries just above it are kept at hand so that the line can climb past
// them; a source with scopes is only compared with the lines shown.
class HighscoresTable : public kol::RefCounter,
                        public HighscoresSourceEventSink,
                        public kol::EventSourceT<HighscoresTableEventSink> {
public:
    // While the table is incomplete it asks again this often.
    static constexpr float kRetrySeconds = 30.0f;

    // Subscribes to the source and asks it for its default selection.
    HighscoresTable(const kol::RefCounterPtr<HighscoresSource>& source, int32_t lineCount,
                    int64_t currentScore);

    // Called every frame with the score of the run.
    void SetCurrentScore(int64_t score);
    // Asks again every kRetrySeconds while the table is incomplete and the
    // list not known to be empty.
    void UpdateRetry(float dt);

    // An empty entry beyond the lines.
    HighscoresEntry GetEntry(int32_t line) const;
    int32_t GetLineCount() const { return lineCount_; }
    int64_t GetCurrentScore() const { return score_; }
    const kol::RefCounterPtr<HighscoresSource>& GetSource() const { return source_; }
    // Whether the entries of the first ranks are all loaded (false while the total is unknown).
    bool IsTopComplete() const;
    // Whether the place of the current score is found.
    bool IsRankFound() const { return lo_ + 1 == hi_; }
    // -1 while unknown.
    int32_t GetTotal() const { return total_; }

    // Forgets everything fetched and asks for the first ranks and the count.
    void Reset();

    // HighscoresSourceEventSink
    void OnHighscoresReset(HighscoresSource& source) override;
    void OnHighscoresCount(HighscoresSource& source, int32_t count) override;
    void OnHighscoresEntries(HighscoresSource& source, const std::vector<HighscoresEntry>& entries) override;

private:
    bool IsLocal() const { return !source_->SupportsScopes(); }
    bool IsComplete() const { return total_ >= 0 && IsTopComplete() && IsRankFound(); }

    // Asks for the ranks around the middle of the open bounds; false when the place is found.
    bool MakeSearchStep();
    // Asks for the ranks above the neighbours once the place is found.
    void FetchNeighbours();
    // Narrows the bounds with a slice of ranked entries.
    void NarrowSearch(const std::vector<HighscoresEntry>& entries);
    void SearchOrShow();

    void RebuildView();
    // The line of the current score placed among the lines; whether it passed an entry.
    bool PlaceCurrentLine(std::vector<HighscoresEntry>& view) const;
    void FireChanges(const std::vector<HighscoresEntry>& before);

    kol::RefCounterPtr<HighscoresSource> source_;
    int32_t lineCount_;
    int64_t score_;
    std::vector<HighscoresEntry> view_;
    // Slot i holds rank i + 1; rank 0 while not loaded.
    std::vector<HighscoresEntry> top_;
    // The entries just above the current score, in rank order (local source only).
    std::vector<HighscoresEntry> neighbours_;
    // The current score ranks below rank lo_ and above rank hi_.
    int32_t lo_ = 0;
    int32_t hi_ = 0;
    int32_t total_ = -1;
    float retryTimer_ = 0.0f;
    kol::EventSubscription sourceSubscription_;
};

}  // namespace Ombrion
