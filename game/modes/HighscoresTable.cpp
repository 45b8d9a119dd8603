/*
 * Keeps the lines a highscores panel shows: the first ranks of the selected list, then either the
 * next top rank or the entry just above the player, with the player's current line inserted where
 * its score belongs. Everything arrives through the source's events. A reset clears the state and
 * asks for the top and the count. Entries fill the top slots and, when IsLocal() holds, drive a
 * binary search for the player's rank between lo_ and hi_, and the ranks just above that rank are
 * kept as neighbours. Each rebuild compares the new view with the old one and fires the most
 * specific table event that fits the change.
 */
#include "game/modes/HighscoresTable.h"

#include <algorithm>

#include "engine/core/base/Exception.h"

namespace Ombrion {

namespace {

// The neighbour list is extended upwards while it holds at most this many entries.
constexpr size_t kNeighboursWanted = 24;
// How many ranks one neighbour fetch asks for.
constexpr int32_t kNeighbourFetchRanks = 51;
// How many ranks a search step asks for on each side of the middle.
constexpr int32_t kSearchReach = 5;

// Rank is ignored here, so lines pushed down by an insert keep the same content even though their
// ranks change.
bool SameContent(const HighscoresEntry& a, const HighscoresEntry& b) {
    return a.name == b.name && a.score == b.score && a.flags == b.flags;
}

// The time is not compared.
bool SameLine(const HighscoresEntry& a, const HighscoresEntry& b) {
    return a.rank == b.rank && SameContent(a, b);
}

// Ranks are compared as well, over [first, end); both vectors need at least end elements.
bool SameLines(const std::vector<HighscoresEntry>& a, const std::vector<HighscoresEntry>& b, size_t first,
               size_t end) {
    for (size_t i = first; i < end; ++i) {
        if (!SameLine(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

int32_t FindCurrentLine(const std::vector<HighscoresEntry>& view) {
    for (size_t i = 0; i < view.size(); ++i) {
        if ((view[i].flags & HighscoresEntry::kCurrentLine) != 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Whether after is before with the player's line taken out at from and put in
// again at to, above it, and the lines between one place lower (their ranks aside).
bool IsCurrentLineMove(const std::vector<HighscoresEntry>& before, const std::vector<HighscoresEntry>& after,
                       int32_t from, int32_t to) {
    // Only upward moves count, so to must be below from, and both views need a current line whose
    // content the move keeps.
    if (from < 0 || to < 0 || to >= from || !SameContent(after[to], before[from])) {
        return false;
    }
    for (int32_t i = to + 1; i <= from; ++i) {
        if (!SameContent(after[i], before[i - 1])) {
            return false;
        }
    }
    // Lines above the new place and below the old place must be unchanged, ranks included.
    return SameLines(before, after, 0, static_cast<size_t>(to)) &&
           SameLines(before, after, static_cast<size_t>(from) + 1, after.size());
}

}  // namespace

HighscoresTable::HighscoresTable(const kol::RefCounterPtr<HighscoresSource>& source, int32_t lineCount,
                                 int64_t currentScore)
    : source_(source), lineCount_(lineCount), score_(currentScore) {
    if (!source_ || lineCount_ < 3) {
        kol::ThrowInvalidArgument("HighscoresTable::HighscoresTable");
    }
    // top_ holds ranks 1 to lineCount_ - 1 at index rank - 1; a slot with rank 0 has not been
    // fetched yet.
    top_.assign(static_cast<size_t>(lineCount_ - 1), HighscoresEntry{});
    sourceSubscription_ = kol::EventSubscription(*source_, this);
    // Request answers with OnHighscoresReset, which starts the first fetch, and the answer can
    // come at once, so the subscription above must already exist.
    source_->Request(HighscoresSource::kDefaultScope, HighscoresSource::kDefaultPeriod);
}

HighscoresEntry HighscoresTable::GetEntry(int32_t line) const {
    // Lines outside the view come back as an empty entry with rank 0.
    if (line < 0 || line >= static_cast<int32_t>(view_.size())) {
        return {};
    }
    return view_[static_cast<size_t>(line)];
}

bool HighscoresTable::IsTopComplete() const {
    // An unknown count means the top is incomplete. A list shorter than the top needs only its own
    // ranks: a total of 2 with 4 slots needs only ranks 1 and 2.
    if (total_ < 0) {
        return false;
    }
    const size_t wanted = std::min(static_cast<size_t>(total_), top_.size());
    return std::all_of(top_.begin(), top_.begin() + static_cast<std::ptrdiff_t>(wanted),
                       [](const HighscoresEntry& entry) { return entry.rank != 0; });
}

void HighscoresTable::Reset() {
    // With both bounds at 0, no search step is possible until the count arrives and sets hi_.
    lo_ = 0;
    hi_ = 0;
    total_ = -1;
    neighbours_.clear();
    top_.assign(static_cast<size_t>(lineCount_ - 1), HighscoresEntry{});
    // The last top slot comes with the follow-up request for the whole top.
    source_->RequestRange(1, lineCount_ - 2);
    source_->RequestCount();
}

void HighscoresTable::UpdateRetry(float dt) {
    // An empty list is never retried. Otherwise, while data is still missing, the table starts
    // over every kRetrySeconds of update time.
    if (total_ == 0 || IsComplete()) {
        retryTimer_ = 0.0f;
        return;
    }
    retryTimer_ += dt;
    if (retryTimer_ >= kRetrySeconds) {
        retryTimer_ = 0.0f;
        Reset();
    }
}

void HighscoresTable::OnHighscoresReset(HighscoresSource& /*source*/) {
    Reset();
    RebuildView();
}

void HighscoresTable::OnHighscoresCount(HighscoresSource& /*source*/, int32_t count) {
    total_ = count;
    // Past the last rank: a score below every entry ranks after the last one.
    hi_ = count + 1;
    // Without IsLocal() no rank search runs; only a missing top is asked for again.
    if (!IsLocal()) {
        // The first ranks may have come before the count, when their follow-up was not asked yet.
        if (!IsTopComplete()) {
            source_->RequestRange(1, lineCount_ - 1);
        }
        return;
    }
    // If the list shrank below the known lower bound, the search restarts from the top.
    if (lo_ >= hi_) {
        lo_ = 0;
    }
    // With a count of 120 and lo_ at 0, the search spans ranks 1 to 120 with hi_ at 121, and the
    // first step asks for ranks 55 to 65.
    if (!MakeSearchStep()) {
        RebuildView();
    }
}

void HighscoresTable::OnHighscoresEntries(HighscoresSource& /*source*/,
                                          const std::vector<HighscoresEntry>& entries) {
    if (entries.empty()) {
        return;
    }
    bool topChanged = false;
    for (const HighscoresEntry& entry : entries) {
        // Every entry whose rank falls into the top slots is stored there, whichever request it
        // answers.
        if (entry.rank >= 1 && entry.rank <= static_cast<int32_t>(top_.size())) {
            top_[static_cast<size_t>(entry.rank - 1)] = entry;
            topChanged = true;
        }
    }
    if (!neighbours_.empty()) {
        // A slice that covers the rank just above the first neighbour extends the neighbours
        // upward: neighbours starting at rank 55 and a slice of ranks 4 to 54 give neighbours
        // starting at rank 4.
        const int32_t above = neighbours_.front().rank - 1;
        if (above >= entries.front().rank && above <= entries.back().rank) {
            std::vector<HighscoresEntry> extension;
            for (const HighscoresEntry& entry : entries) {
                if (entry.rank <= above) {
                    extension.push_back(entry);
                }
            }
            neighbours_.insert(neighbours_.begin(), extension.begin(), extension.end());
        }
    }
    if (IsLocal()) {
        NarrowSearch(entries);
    }
    // The whole top is asked for only once the count is known, because IsTopComplete needs the
    // count.
    if (total_ < 0) {
        source_->RequestCount();
    } else if (!IsTopComplete()) {
        source_->RequestRange(1, lineCount_ - 1);
    }
    if (topChanged) {
        RebuildView();
    }
}

bool HighscoresTable::MakeSearchStep() {
    // lo_ is the last rank known to score at least the player's score (0 for none), and hi_ is the
    // first rank known to score less. Once they are adjacent, the player's rank is lo_ + 1 and no
    // step is made.
    if (lo_ + 1 >= hi_) {
        return false;
    }
    const int32_t middle = (lo_ + hi_) / 2;
    // The request spans kSearchReach ranks on each side of the middle, clamped to the bounds: lo_
    // 0 and hi_ 121 give a middle of 60 and ranks 55 to 65.
    source_->RequestRange(std::max(lo_, middle - kSearchReach), std::min(hi_, middle + kSearchReach));
    return true;
}

void HighscoresTable::FetchNeighbours() {
    // Neighbours are extended only once the rank is found, and only while there are at most 24 of
    // them.
    if (!IsRankFound() || neighbours_.empty() || neighbours_.size() > kNeighboursWanted) {
        return;
    }
    const int32_t first = neighbours_.front().rank;
    // A first neighbour at rank 55 asks for ranks 4 to 54; one at rank 1 asks for nothing.
    const int32_t from = std::max(first - kNeighbourFetchRanks, 1);
    if (from <= first - 1) {
        source_->RequestRange(from, first - 1);
    }
}

void HighscoresTable::SearchOrShow() {
    if (!MakeSearchStep()) {
        FetchNeighbours();
        RebuildView();
    }
}

void HighscoresTable::NarrowSearch(const std::vector<HighscoresEntry>& entries) {
    const HighscoresEntry& first = entries.front();
    const HighscoresEntry& last = entries.back();
    // The whole slice scores below the player, so the player ranks above its first entry.
    if (first.score < score_) {
        hi_ = std::min(first.rank, hi_);
        if (lo_ >= hi_) {
            lo_ = 0;
        }
        SearchOrShow();
        return;
    }
    // The whole slice scores at least as much as the player, so the player ranks below its last
    // entry.
    if (last.score >= score_) {
        const bool raised = last.rank > lo_;
        lo_ = std::max(lo_, last.rank);
        // A slice that contradicts the bounds, or one that does not narrow an
        // open search, means the count is stale.
        if (lo_ > hi_ || (!raised && lo_ + 1 < hi_)) {
            source_->RequestCount();
            return;
        }
        // Adjacent bounds mean the rank is found, and a slice that raised lo_ ends right above the
        // player, so it becomes the neighbours.
        if (hi_ - lo_ <= 1) {
            hi_ = lo_ + 1;
            // A slice above the neighbours (the answer of a neighbour fetch)
            // was already put in front of them and must not replace them.
            if (raised) {
                neighbours_ = entries;
            }
        }
        SearchOrShow();
        return;
    }
    // The slice straddles the player's score, so both bounds are found in it. With a score of 350
    // and rank 58 as the first scoring less, lo_ becomes 57, hi_ becomes 58, and the slice's
    // entries above rank 58 become the neighbours.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].score >= score_) {
            lo_ = entries[i].rank;
            continue;
        }
        hi_ = entries[i].rank;
        neighbours_.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    FetchNeighbours();
    RebuildView();
}

void HighscoresTable::SetCurrentScore(int64_t score) {
    if (score == score_) {
        return;
    }
    // The shown line gets the new score before the rebuild, so FireChanges sees the same score on
    // both sides, and a score change alone fires only OnCurrentScoreChanged.
    for (size_t i = 0; i < view_.size(); ++i) {
        if ((view_[i].flags & HighscoresEntry::kCurrentLine) != 0) {
            view_[i].score = score;
            Fire(&HighscoresTableEventSink::OnCurrentScoreChanged, *this, static_cast<int32_t>(i), score);
        }
    }
    const bool runGoesOn = score > score_;
    score_ = score;
    if (!IsLocal()) {
        RebuildView();
        return;
    }
    // A falling score makes the bounds and neighbours invalid, so the search starts over with a
    // fresh count.
    if (!runGoesOn) {
        lo_ = 0;
        hi_ = 0;
        total_ = -1;
        neighbours_.clear();
        source_->RequestCount();
        RebuildView();
        return;
    }
    if (!neighbours_.empty()) {
        // The player has not passed the highest neighbour, so the neighbours now scoring less are
        // dropped. With neighbours at ranks 55 to 57 scoring 380, 370 and 360, a new score of 365
        // keeps ranks 55 and 56 and sets lo_ to 56 and hi_ to 57.
        if (neighbours_.front().score >= score) {
            const auto passed =
                std::find_if(neighbours_.begin(), neighbours_.end(),
                             [score](const HighscoresEntry& entry) { return entry.score < score; });
            neighbours_.erase(passed, neighbours_.end());
            lo_ = neighbours_.back().rank;
            hi_ = lo_ + 1;
            FetchNeighbours();
            RebuildView();
            return;
        }
        // Every neighbour was passed, so the search continues among the ranks above the first
        // neighbour.
        lo_ = 0;
        hi_ = neighbours_.front().rank;
    }
    MakeSearchStep();
    RebuildView();
}

void HighscoresTable::RebuildView() {
    const std::vector<HighscoresEntry> before = view_;
    const size_t last = top_.size() - 1;
    // With 5 lines the view holds ranks 1 to 3, then rank 4 or the neighbour just above the
    // player, and then the player's own line is inserted.
    std::vector<HighscoresEntry> view(top_.begin(), top_.begin() + static_cast<std::ptrdiff_t>(last));
    // The neighbour takes the last top slot's place only when the top is complete and the
    // neighbour's rank is at or beyond that slot's rank.
    const bool showNeighbour =
        IsTopComplete() && !neighbours_.empty() && neighbours_.back().rank > static_cast<int32_t>(last);
    view.push_back(showNeighbour ? neighbours_.back() : top_[last]);
    PlaceCurrentLine(view);
    view_ = std::move(view);
    FireChanges(before);
}

bool HighscoresTable::PlaceCurrentLine(std::vector<HighscoresEntry>& view) const {
    // The walk goes up from the bottom. With scores 500, 400, 300 and 100 at ranks 1, 2, 3 and 10
    // and a current score of 350, it passes ranks 10 and 3 and stops under rank 2, so the player
    // gets rank 3 and the lines below become ranks 4 and 11.
    size_t place = view.size();
    bool passed = false;
    // Empty lines are stepped over; an older entry of an equal score stays above.
    while (place > 0) {
        const HighscoresEntry& above = view[place - 1];
        if (above.rank != 0 && above.score >= score_) {
            break;
        }
        passed = passed || above.rank != 0;
        --place;
    }
    HighscoresEntry line;
    line.rank = place == 0 ? 1 : view[place - 1].rank + 1;
    line.name = source_->GetPlayerName();
    line.score = score_;
    line.flags = HighscoresEntry::kCurrentLine;
    // If the player's line stepped over no filled line while the list is non-empty and the rank is
    // not yet found, its place is unknown and it shows rank 0.
    if (!passed && total_ != 0 && !IsRankFound()) {
        line.rank = 0;
    }
    view.insert(view.begin() + static_cast<std::ptrdiff_t>(place), line);
    // Filled lines below the player move down one rank, while empty lines keep rank 0.
    for (size_t i = place + 1; i < view.size(); ++i) {
        if (view[i].rank != 0) {
            ++view[i].rank;
        }
    }
    return passed;
}

void HighscoresTable::FireChanges(const std::vector<HighscoresEntry>& before) {
    // A different line count fires the general OnTableChanged, and identical lines fire nothing.
    if (before.size() != view_.size()) {
        Fire(&HighscoresTableEventSink::OnTableChanged, *this);
        return;
    }
    if (SameLines(before, view_, 0, view_.size())) {
        return;
    }
    const int32_t from = FindCurrentLine(before);
    const int32_t to = FindCurrentLine(view_);
    if (IsCurrentLineMove(before, view_, from, to)) {
        Fire(&HighscoresTableEventSink::OnCurrentLineMoved, *this, from, to);
        return;
    }
    const size_t lastLine = view_.size() - 1;
    const size_t aboveLast = lastLine - 1;
    // Here only the two bottom lines differ. If the old second-to-last line now sits at the
    // bottom, a line was inserted above it; if the bottom line kept its content,
    // OnCurrentLinePassed reports it.
    if (SameLines(before, view_, 0, aboveLast) && !SameLine(before[aboveLast], view_[aboveLast])) {
        if (SameContent(before[aboveLast], view_[lastLine])) {
            Fire(&HighscoresTableEventSink::OnLineInserted, *this, static_cast<int32_t>(aboveLast));
            return;
        }
        if (SameContent(before[lastLine], view_[lastLine])) {
            Fire(&HighscoresTableEventSink::OnCurrentLinePassed, *this, static_cast<int32_t>(lastLine));
            return;
        }
    }
    // Any other difference is reported as a general change.
    Fire(&HighscoresTableEventSink::OnTableChanged, *this);
}

}  // namespace Ombrion
