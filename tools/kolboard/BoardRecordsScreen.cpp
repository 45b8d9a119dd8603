/*
 * Logs what the records screen shows, once. Each update, after the base screen's, asks whether the
 * rows in view are filled, and the first time they are, the rows' shown texts are joined into one
 * log line.
 */
#include "tools/kolboard/BoardRecordsScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"

namespace Ombrion {

namespace {

std::string ShownText(const kol::RefCounterPtr<kol::TText>& text) {
    return text->GetTextGraphic().GetText();
}

}  // namespace

void BoardRecordsScreen::Update() {
    OmbrionRecordsScreen::Update();
    // told_ keeps it to one line per screen, even if the list scrolls or refills later.
    if (!told_ && AreRowsFilled()) {
        told_ = true;
        TellRows();
    }
}

// The rows in view hold the ranks from the top row's on, up to the list's end.
bool BoardRecordsScreen::AreRowsFilled() const {
    const RecordsScroll& scroll = GetScroll();
    // A negative total means the list's size is not yet known.
    if (scroll.GetTotal() < 0) {
        return false;
    }
    const auto top = static_cast<int32_t>(scroll.GetOffset());
    // last is capped at the total: with top 1, 10 visible rows and a total of 4, ranks 1 to 4 are
    // checked.
    const int32_t last = std::min(top + scroll.GetVisibleRows() - 1, scroll.GetTotal());
    for (int32_t rank = top; rank <= last; ++rank) {
        if (scroll.Find(rank) == nullptr) {
            return false;
        }
    }
    return true;
}

void BoardRecordsScreen::TellRows() const {
    const RecordsScroll& scroll = GetScroll();
    const auto top = static_cast<int32_t>(scroll.GetOffset());
    std::vector<std::string> lines;
    for (int32_t row = 0; row < scroll.GetVisibleRows(); ++row) {
        // The first rank without an entry ends the line; the texts of row i are taken for rank top
        // + i.
        if (scroll.Find(top + row) == nullptr) {
            break;
        }
        const RowTexts& texts = GetRows()[static_cast<size_t>(row)];
        lines.push_back(ShownText(texts.rank) + ". " + ShownText(texts.name) + " " + ShownText(texts.score));
    }
    if (lines.empty()) {
        kol::GetDebugLog(kol::LogSeverityInfo) << "The records screen lists no scores.";
        return;
    }
    kol::GetDebugLog(kol::LogSeverityInfo)
        << "The records screen lists: " << kol::JoinStrings(lines, " / ") << ".";
}

}  // namespace Ombrion
