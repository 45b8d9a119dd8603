// Reads the input as another player's newest save slot through the local
// highscore source, and keeps a live table over the list: the slot adds at
// most the bound of well-formed, ranked entries, is never written, and the
// table finds the place of a score in whatever list came out.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/app/PlayerDataFile.h"
#include "game/modes/HighscoresTable.h"
#include "game/modes/ProfilesHighscoresSource.h"
#include "game/modes/testing/HighscoresProfiles.h"

namespace {

// A function-local static, built on the first call, so every input reuses the same profiles and
// slot path.
Ombrion::testing::HighscoresProfiles& GetProfiles() {
    static Ombrion::testing::HighscoresProfiles profiles;
    return profiles;
}

const kol::Player& GetOtherPlayer() {
    // Added once. CheckList expects every entry to carry this same name.
    static const kol::RefCounterPtr<kol::Player> player = GetProfiles().AddPlayer("Bert", "");
    return *player;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    // Aborting makes the fuzzer record the input as a crash.
    std::abort();
}

void CheckList(const std::vector<Ombrion::HighscoresEntry>& entries) {
    if (entries.size() > Ombrion::ProfilesHighscoresSource::kMaxScoresPerPlayer) {
        Fail("The slot added more entries than the bound.");
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Ombrion::HighscoresEntry& entry = entries[i];
        // Ranks must run 1, 2, 3 with no gaps. Equal neighbouring scores pass because only a rise
        // is rejected.
        if (entry.rank != static_cast<int32_t>(i + 1) || entry.score <= 0 || entry.name != "Bert" ||
            (i > 0 && entries[i - 1].score < entry.score)) {
            Fail("The list is not ranked by positive scores, highest first.");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Ombrion::testing::HighscoresProfiles& profiles = GetProfiles();
    const std::string path = profiles.SlotPath(GetOtherPlayer());
    const std::string slot(reinterpret_cast<const char*>(data), size);
    {
        // The truncation drops bytes left over from a longer earlier input. The scope closes the
        // file before the source reads it.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(slot.data(), static_cast<std::streamsize>(slot.size()));
    }
    // A fresh source for each input, so no list carries over from the previous run.
    const auto source = kol::MakeRef<Ombrion::ProfilesHighscoresSource>(profiles.GetState());
    CheckList(source->GetEntries());

    const std::vector<Ombrion::HighscoresEntry>& entries = source->GetEntries();
    // The middle entry's score is used, for example index 2 of 5. An empty list uses 1.
    const int64_t score = entries.empty() ? 1 : entries[entries.size() / 2].score;
    const auto table = kol::MakeRef<Ombrion::HighscoresTable>(source, 5, score);
    int32_t above = 0;
    for (const Ombrion::HighscoresEntry& entry : entries) {
        // With scores 90, 70, 70, 40 and a live score of 70, above is 3, so the live line must be
        // rank 4.
        above += entry.score >= score ? 1 : 0;
    }
    for (int32_t line = 0; line < table->GetLineCount(); ++line) {
        const Ombrion::HighscoresEntry entry = table->GetEntry(line);
        if ((entry.flags & Ombrion::HighscoresEntry::kCurrentLine) != 0 && entry.rank != above + 1) {
            Fail("The live line is not placed below every entry of an equal or higher score.");
        }
    }
    // The file is read back only after the source and table are built, so any write by either one
    // shows here.
    if (ReadFile(path) != slot) {
        Fail("The other player's slot was changed.");
    }
    return 0;
}
