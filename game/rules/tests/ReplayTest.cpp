// Replays of the match rules: a seed, a board and a list of calls give the
// same events and the same saved field every time.
//
// The transcript of one cascade game (each call with the events it fired and
// the board after it, then the saved field) is kept in
// tests/data/replay-cascade.txt, so that a changed rule fails the test. When a
// rule changes on purpose, rewrite the transcript and read its difference
// before committing it:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/rules/ombrion_rules_tests --gtest_filter='ReplayTest.*'
//
// The test then writes the file instead of comparing and reports itself skipped (with CI set, it fails).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/StringUtils.h"
#include "engine/core/base/testing/ContinuousIntegration.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/io/XmlFactory.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using testing::LoadPlayingField;
using testing::Picture;
using testing::RecordingSink;
using testing::Select;

// One call on the match logic. A hold keeps its cell until a release names
// it by the order of the holds; a swap with the same cell twice swaps the
// best move the hint finds at that moment. Ending the animations releases
// the cells an animating replay holds (AnimatingSink); a strike is what a
// running joker does to each cell it reaches.
struct Call {
    enum Kind { kSwap, kSettle, kUpdate, kHold, kRelease, kEndAnimations, kStrike, kRequestStone };
    Kind kind;
    CellPosition from;
    CellPosition to;
    float dt = 0.0f;
    size_t hold = 0;
    std::vector<CellPosition> struck{};
};

Call Swap(CellPosition from, CellPosition to) {
    return {Call::kSwap, from, to};
}
Call BestSwap() {
    return {Call::kSwap, {-1, -1}, {-1, -1}};
}
Call Settle() {
    return {Call::kSettle, {}, {}};
}
Call Update(float dt) {
    return {Call::kUpdate, {}, {}, dt};
}
Call Hold(CellPosition position) {
    return {Call::kHold, position, {}};
}
Call Release(size_t hold) {
    return {Call::kRelease, {}, {}, 0.0f, hold};
}
Call EndAnimations() {
    return {Call::kEndAnimations, {}, {}};
}
Call Strike(std::vector<CellPosition> cells) {
    return {Call::kStrike, {}, {}, 0.0f, 0, std::move(cells)};
}
Call RequestStone() {
    return {Call::kRequestStone, {}, {}};
}

struct Outcome {
    std::vector<std::string> events;
    std::string savedField;
    // Each call, the events it fired and the board after it, then the saved field.
    std::string transcript;
};

// Records the events and, when it animates, holds every cell whose symbol was
// destroyed, as the board view does while the symbol vanishes, until the
// animations end.
class AnimatingSink : public RecordingSink {
public:
    explicit AnimatingSink(bool animate) : animate_(animate) {}

    void OnSymbolDestroyed(MatchLogic& logic, const DestroyedSymbol& destroyed) override {
        RecordingSink::OnSymbolDestroyed(logic, destroyed);
        if (animate_) {
            animated_.push_back(logic.HoldCell({destroyed.x, destroyed.y}));
        }
    }

    void EndAnimations(MatchLogic& logic) {
        for (const kol::RefCounterPtr<Cell>& cell : animated_) {
            logic.ReleaseCell(cell.Get());
        }
        animated_.clear();
    }

private:
    const bool animate_;
    std::vector<kol::RefCounterPtr<Cell>> animated_;
};

const char* const kLegend =
    ": each call, the events it fired and the board\n"
    "when it changed, then the saved field. Boards are drawn from y = 1 and x = 1: A to D are the\n"
    "symbols 100 to 103, Z the bonus symbol 300, lower case a symbol under chains, J and K the\n"
    "jokers 401 and 402, S the stone 403, o a building stone, . an empty cell, # no real cell.\n";

// Plays calls on the playing copy of a level board, as the match screen and
// the board view would, and writes down what happened.
class Replayer {
public:
    Replayer(uint32_t seed, const std::string& board, bool animate)
        : random_(seed),
          field_(LoadPlayingField(board)),
          logic_(new MatchLogic(field_, true, true, testing::kTestTuning, random_)),
          sink_(animate) {
        logic_->AddSink(&sink_);
        transcript_ = "Replay of " + board + " with seed " + std::to_string(seed) + kLegend;
        transcript_ += "the starting board\n";
        WriteBoard();
    }
    ~Replayer() { logic_->RemoveSink(&sink_); }

    void Play(const Call& call) {
        const size_t firstEvent = sink_.events.size();
        transcript_ += Run(call) + "\n";
        for (size_t i = firstEvent; i < sink_.events.size(); ++i) {
            transcript_ += "  " + sink_.events[i] + "\n";
        }
        WriteBoard();
    }

    Outcome Finish() {
        const kol::RefCounterPtr<kol::XmlNode> saved = kol::XmlFactory::CreateDocument("Field");
        field_->SaveToXml(*saved);
        transcript_ += "saved field, one child a line and the cells one grid row a line:\n";
        for (kol::RefCounterPtr<kol::XmlNode> child = saved->GetFirstChildElement(); child;
             child = child->GetNextSiblingElement()) {
            const std::string text = SavedText(*child);
            transcript_ += "  " + child->GetName() + ":" + (text.empty() ? "" : " " + text) + "\n";
        }
        return {sink_.events, saved->GetText(), transcript_};
    }

private:
    // Does the call and says what it was.
    std::string Run(const Call& call) {
        switch (call.kind) {
            case Call::kSwap:
                return RunSwap(call);
            case Call::kSettle:
                logic_->Settle();
                return "settle";
            case Call::kUpdate:
                logic_->Update(call.dt, false);
                return "update";
            case Call::kHold:
                holds_.push_back({call.from, logic_->HoldCell(call.from)});
                return "hold (" + call.from.ToString() + ")";
            case Call::kRelease:
                logic_->ReleaseCell(holds_.at(call.hold).cell.Get());
                return "release (" + holds_.at(call.hold).position.ToString() + ")";
            case Call::kEndAnimations:
                sink_.EndAnimations(*logic_);
                return "end the animations";
            case Call::kStrike:
                return RunStrike(call.struck);
            case Call::kRequestStone:
                logic_->SetStonePending(true);
                return "request the stone";
        }
        return {};
    }

    std::string RunSwap(const Call& call) {
        CellPosition from = call.from;
        CellPosition to = call.to;
        std::string name = "swap";
        if (from == to) {
            if (!logic_->FindPossibleMove(from, to)) {
                sink_.events.push_back("no move");
                return "best swap";
            }
            name = "best swap";
        }
        logic_->TrySwap(from, to);
        return name + " (" + from.ToString() + ")>(" + to.ToString() + ")";
    }

    std::string RunStrike(const std::vector<CellPosition>& cells) {
        const MatchLogic::SettleGuard guard(*logic_);
        std::string name = "strike";
        for (const CellPosition& position : cells) {
            if (Cell* cell = field_->GetCellAt(position)) {
                logic_->DestroySymbol(*cell);
            }
            logic_->CollectBuildingStone(position);
            name += " (" + position.ToString() + ")";
        }
        return name;
    }

    // The board when it looks different from the last time it was written.
    void WriteBoard() {
        std::vector<std::string> picture = Picture(*field_);
        if (picture == picture_) {
            return;
        }
        for (const std::string& row : picture) {
            transcript_ += "    | " + row + "\n";
        }
        picture_ = std::move(picture);
    }

    std::string SavedText(const kol::XmlNode& child) const {
        const std::string text = child.GetText();
        if (child.GetName() != "Cells") {
            return text;
        }
        // Entries of one grid row, then a line break after the row's separator.
        std::string rows;
        int32_t entry = 0;
        for (const char c : text) {
            rows += c;
            if (c == ';' && ++entry % field_->GetWidth() == 0) {
                rows += "\n         ";
            }
        }
        return rows;
    }

    kol::RandomGenerator random_;
    kol::RefCounterPtr<Field> field_;
    kol::RefCounterPtr<MatchLogic> logic_;
    AnimatingSink sink_;
    struct Held {
        CellPosition position;
        kol::RefCounterPtr<Cell> cell;
    };
    std::vector<Held> holds_;
    std::vector<std::string> picture_;
    std::string transcript_;
};

Outcome Replay(uint32_t seed, const std::string& board, const std::vector<Call>& calls,
               bool animate = false) {
    Replayer replayer(seed, board, animate);
    for (const Call& call : calls) {
        replayer.Play(call);
    }
    return replayer.Finish();
}

// Compares with the stored transcript line by line, or rewrites it on request.
void ExpectStoredTranscript(const std::string& name, const std::string& transcript) {
    const std::string path = std::string(KOL_TEST_DATA_DIR) + "/" + name;
    if (kol::testing::IsReferenceRewriteRequested()) {
        kol::testing::WriteFileText(path, transcript);
        GTEST_SKIP() << "rewrote " << path;
    }
    const std::vector<std::string> expected = kol::SplitString(kol::testing::ReadFileText(path), '\n');
    const std::vector<std::string> actual = kol::SplitString(transcript, '\n');
    for (size_t line = 0; line < std::max(expected.size(), actual.size()); ++line) {
        const std::string want = line < expected.size() ? expected[line] : "(end of file)";
        const std::string got = line < actual.size() ? actual[line] : "(end of transcript)";
        if (want != got) {
            ADD_FAILURE() << name << " differs at line " << line + 1 << "\n  stored: " << want
                          << "\n  played: " << got
                          << "\nIf the rules changed on purpose, rewrite the file with KOL_UPDATE_GOLDEN=1 "
                             "and read the difference.";
            return;
        }
    }
}

const std::vector<Call> kCascadeGame{
    BestSwap(),           Settle(),   Hold({3, 9}), BestSwap(), Settle(),     Settle(),
    Swap({1, 1}, {2, 1}), Release(0), Settle(),     BestSwap(), Hold({5, 5}), Settle(),
    Release(1),           Settle(),   BestSwap(),   Settle(),   BestSwap(),   Settle(),
};

// A game that shows most rules, move by move.
const std::vector<Call> kTranscribedGame{
    // A chained cell cannot move; a swap that makes no line is taken back.
    Swap({2, 5}, {3, 5}),
    Swap({1, 1}, {2, 1}),
    // A line between two building stones collects both and earns a joker,
    // which appears when the animations of the line's cells end.
    Swap({5, 4}, {5, 3}),
    Settle(),
    EndAnimations(),
    Settle(),
    // A line on tiles, then a cascade counted as the next combo.
    Swap({3, 7}, {3, 6}),
    Settle(),
    EndAnimations(),
    Settle(),
    EndAnimations(),
    Settle(),
    // The first joker is swapped, fires, and its run strikes down its column.
    Swap({5, 3}, {5, 2}),
    Settle(),
    Strike({{5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}}),
    EndAnimations(),
    Settle(),
    EndAnimations(),
    Settle(),
    // The hint's move wears a chain; the next refill drops the stone asked for.
    RequestStone(),
    BestSwap(),
    Settle(),
    EndAnimations(),
    Settle(),
    // A swapped joker whose cell is held waits among the starting jokers.
    Swap({3, 7}, {4, 7}),
    Hold({4, 7}),
    Settle(),
};

TEST(ReplayTest, CascadeGameGivesTheStoredTranscript) {
    ExpectStoredTranscript("replay-cascade.txt",
                           Replay(42, "replay_7x7.xml", kTranscribedGame, true).transcript);
}

TEST(ReplayTest, SameSeedBoardAndCallsGiveTheSameEventsAndField) {
    const Outcome first = Replay(42, "cascade_10x10.xml", kCascadeGame);
    const Outcome second = Replay(42, "cascade_10x10.xml", kCascadeGame);
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.savedField, second.savedField);
    EXPECT_GE(Select(first.events, "SwapDone").size(), 4u);
    EXPECT_GE(Select(first.events, "MatchesRemoved").size(), 4u);
    EXPECT_FALSE(Select(first.events, "SymbolAppeared").empty());
    EXPECT_NE(first.savedField.find("<Populated>true</Populated>"), std::string::npos);
}

TEST(ReplayTest, AnotherSeedGivesAnotherGame) {
    const Outcome first = Replay(42, "cascade_10x10.xml", kCascadeGame);
    const Outcome other = Replay(43, "cascade_10x10.xml", kCascadeGame);
    EXPECT_NE(first.savedField, other.savedField);
    EXPECT_NE(first.events, other.events);
}

TEST(ReplayTest, MinigameReplaysTheSameToo) {
    std::vector<Call> calls;
    for (int frame = 0; frame < 120; ++frame) {
        calls.push_back(Update(0.05f));
        if (frame % 20 == 10) {
            calls.push_back(BestSwap());
        }
    }
    const Outcome first = Replay(7, "minigame_6x9.xml", calls);
    const Outcome second = Replay(7, "minigame_6x9.xml", calls);
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.savedField, second.savedField);
    EXPECT_FALSE(Select(first.events, "SymbolAppeared").empty());
    EXPECT_FALSE(Select(first.events, "SymbolMoved").empty());
}

}  // namespace
}  // namespace Ombrion
