/*
 * Keeps a panel's line drawers in step with a HighscoresTable. Rebuild retires every live drawer
 * over ChangeTime and adds one per table line; the table's finer events instead move, re-rank or
 * add single drawers located with FindLine. Any event whose drawers cannot all be found falls back
 * to Rebuild. Update runs a rebuild left pending by a language change, lets the table retry, and
 * drops drawers whose own Update reports them finished.
 */
#include "game/modes/HighscoresDrawer.h"

#include <algorithm>

#include "engine/core/app/Locale.h"

namespace Ombrion {

namespace {

bool IsPlayerLine(const HighscoresEntry& entry) {
    return (entry.flags & HighscoresEntry::kCurrentLine) != 0;
}

}  // namespace

HighscoresDrawer::HighscoresDrawer(const kol::RefCounterPtr<kol::TPanel>& panel,
                                   const kol::RefCounterPtr<HighscoresSource>& source, int32_t lineCount,
                                   int64_t score)
    : HighscoresDrawer(panel, kol::MakeRef<HighscoresTable>(source, lineCount, score)) {}

HighscoresDrawer::HighscoresDrawer(const kol::RefCounterPtr<kol::TPanel>& panel,
                                   const kol::RefCounterPtr<HighscoresTable>& table)
    : panel_(panel), table_(table) {
    // On this first build lines_ is empty, so no line is told to fade in.
    Rebuild();
    tableSubscription_ = kol::EventSubscription(*table_, this);
    localeSubscription_ = kol::EventSubscription(kol::Locale::GetInstance()->GetListeners(), this);
}

void HighscoresDrawer::Update(float dt) {
    if (rebuildPending_) {
        Rebuild();
    }
    table_->UpdateRetry(dt);
    std::erase_if(lines_, [&](const kol::RefCounterPtr<HighscoresLineDrawer>& line) {
        // A drawer answering false is erased; playerLine_ is cleared with it so it never holds a
        // removed line.
        if (line->Update(dt)) {
            return false;
        }
        if (line == playerLine_) {
            playerLine_.Reset();
        }
        return true;
    });
}

HighscoresLineDrawer* HighscoresDrawer::FindLine(int32_t line) const {
    for (const auto& drawer : lines_) {
        // Lines still fading out keep their index, so they are skipped to avoid matching an old
        // line.
        if (drawer->GetBasePosition() == line && !drawer->IsRemoving()) {
            return drawer.Get();
        }
    }
    return nullptr;
}

float HighscoresDrawer::GetChangeTime() const {
    // One second when the panel's settings give no ChangeTime.
    return panel_->GetSettings()->GetFloat("ChangeTime", 1.0f);
}

// The old lines fade out where they are going while the new ones fade in.
void HighscoresDrawer::Rebuild() {
    rebuildPending_ = false;
    const bool hadLines = !lines_.empty();
    for (const auto& line : lines_) {
        if (!line->IsRemoving()) {
            line->Remove(GetChangeTime());
        }
    }
    playerLine_.Reset();
    for (int32_t i = 0; i < table_->GetLineCount(); ++i) {
        const kol::RefCounterPtr<HighscoresLineDrawer> line = AddLine(i);
        // New lines fade in only when they replace old ones; the first build shows them at once.
        if (hadLines) {
            line->FadeIn(0.0f);
        }
    }
}

kol::RefCounterPtr<HighscoresLineDrawer> HighscoresDrawer::AddLine(int32_t line) {
    const HighscoresEntry entry = table_->GetEntry(line);
    auto drawer = kol::MakeRef<HighscoresLineDrawer>(entry, panel_, line);
    lines_.push_back(drawer);
    if (IsPlayerLine(entry)) {
        playerLine_ = drawer;
    }
    return drawer;
}

void HighscoresDrawer::OnTableChanged(HighscoresTable& /*table*/) {
    Rebuild();
}

void HighscoresDrawer::OnCurrentScoreChanged(HighscoresTable& /*table*/, int32_t line, int64_t score) {
    HighscoresLineDrawer* drawer = FindLine(line);
    if (drawer == nullptr) {
        Rebuild();
        return;
    }
    drawer->SetScore(score);
}

void HighscoresDrawer::OnCurrentLineMoved(HighscoresTable& /*table*/, int32_t from, int32_t to) {
    // Every line involved is found before any of them changes its place.
    std::vector<HighscoresLineDrawer*> passed;
    for (int32_t i = from - 1; i >= to; --i) {
        passed.push_back(FindLine(i));
    }
    HighscoresLineDrawer* climber = FindLine(from);
    // A missing line rebuilds everything before any drawer has moved.
    if (climber == nullptr || std::ranges::count(passed, nullptr) != 0) {
        Rebuild();
        return;
    }
    int32_t i = from - 1;
    for (HighscoresLineDrawer* line : passed) {
        line->MoveTo(i + 1);
        line->SetRank(table_->GetEntry(i + 1).rank);
        --i;
    }
    const HighscoresEntry entry = table_->GetEntry(to);
    climber->MoveTo(to);
    climber->SetRank(entry.rank);
    if (IsPlayerLine(entry)) {
        // The effect learns whether the player reached rank 1.
        climber->PlayClimbEffect(entry.rank == 1);
        climber->BringToFront();
    }
}

void HighscoresDrawer::OnLineInserted(HighscoresTable& /*table*/, int32_t line) {
    HighscoresLineDrawer* leaving = FindLine(line + 1);
    HighscoresLineDrawer* pushed = FindLine(line);
    if (leaving == nullptr || pushed == nullptr) {
        Rebuild();
        return;
    }
    const int32_t rank = table_->GetEntry(line + 1).rank;
    leaving->SetRank(rank + 1);
    leaving->MoveTo(line + 2, true);
    pushed->SetRank(rank);
    pushed->MoveTo(line + 1);
    AddLine(line)->FadeIn(0.0f);
    pushed->BringToFront();
}

void HighscoresDrawer::OnCurrentLinePassed(HighscoresTable& /*table*/, int32_t line) {
    HighscoresLineDrawer* player = FindLine(line);
    HighscoresLineDrawer* passed = FindLine(line - 1);
    if (player == nullptr || passed == nullptr) {
        Rebuild();
        return;
    }
    const HighscoresEntry entry = table_->GetEntry(line);
    player->SetRank(entry.rank);
    // The player's line steps up to line-1 and back, while the passed line goes to line and then
    // line+1, below it.
    player->QueueMove(static_cast<float>(line - 1));
    player->QueueMove(static_cast<float>(line));
    if (IsPlayerLine(entry)) {
        player->PlayClimbEffect(false);
    }
    passed->SetRank(entry.rank + 1);
    passed->MoveTo(line);
    passed->MoveTo(line + 1, true);
    AddLine(line - 1)->FadeIn(GetChangeTime());
    player->BringToFront();
}

void HighscoresDrawer::OnLanguageChanged(kol::Locale& /*locale*/, bool temporary) {
    // Temporary changes are ignored; a lasting one rebuilds on the next Update rather than inside
    // the locale's callback.
    if (!temporary) {
        rebuildPending_ = true;
    }
}

}  // namespace Ombrion
