#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/XmlFactory.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/tests/BoardFixture.h"

namespace Ombrion {
namespace {

using testing::LoadPlayingField;
using testing::RecordingSink;
using testing::Select;

// One call on the match logic. A hold keeps its cell until a release names
// it by the order of the holds; a swap with the same cell twice swaps the
// best move the hint finds at that moment.
struct Call {
    enum Kind { kSwap, kSettle, kUpdate, kHold, kRelease };
    Kind kind;
    CellPosition from;
    CellPosition to;
    float dt = 0.0f;
    size_t hold = 0;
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

struct Outcome {
    std::vector<std::string> events;
    std::string savedField;
};

Outcome Replay(uint32_t seed, const std::string& board, const std::vector<Call>& calls) {
    kol::RandomGenerator random(seed);
    const kol::RefCounterPtr<Field> field = LoadPlayingField(board);
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    RecordingSink sink;
    logic->AddSink(&sink);
    std::vector<kol::RefCounterPtr<Cell>> holds;
    for (const Call& call : calls) {
        switch (call.kind) {
            case Call::kSwap: {
                CellPosition from = call.from;
                CellPosition to = call.to;
                if (from == to && !logic->FindPossibleMove(from, to)) {
                    sink.events.push_back("no move");
                    break;
                }
                logic->TrySwap(from, to);
                break;
            }
            case Call::kSettle:
                logic->Settle();
                break;
            case Call::kUpdate:
                logic->Update(call.dt, false);
                break;
            case Call::kHold:
                holds.push_back(logic->HoldCell(call.from));
                break;
            case Call::kRelease:
                logic->ReleaseCell(holds.at(call.hold).Get());
                break;
        }
    }
    logic->RemoveSink(&sink);
    const kol::RefCounterPtr<kol::XmlNode> saved = kol::XmlFactory::CreateDocument("Field");
    field->SaveToXml(*saved);
    return {sink.events, saved->GetText()};
}

const std::vector<Call> kCascadeGame{
    BestSwap(),           Settle(),   Hold({3, 9}), BestSwap(), Settle(),     Settle(),
    Swap({1, 1}, {2, 1}), Release(0), Settle(),     BestSwap(), Hold({5, 5}), Settle(),
    Release(1),           Settle(),   BestSwap(),   Settle(),   BestSwap(),   Settle(),
};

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
