#include "engine/core/base/EventSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/tests/RecordingEventSink.h"

namespace kol {
namespace {

using testing::RecordingSink;
using testing::TestSink;
using testing::TestSource;

class EventSourceTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    RecordingSink a{"a", journal};
    RecordingSink b{"b", journal};
    RecordingSink c{"c", journal};
};

TEST_F(EventSourceTest, SinksAreCalledOnceEachInSubscriptionOrder) {
    TestSource source;
    source.AddSink(&b);
    source.AddSink(&a);
    source.AddSink(&b);
    source.Fire(&TestSink::OnEvent, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:7", "a:7"}));
}

TEST_F(EventSourceTest, SinkRemovingItselfIsCalledOnceAndNeverAgain) {
    TestSource source;
    source.AddSink(&a);
    source.AddSink(&b);
    a.action = [&] { source.RemoveSink(&a); };
    source.Fire(&TestSink::OnEvent, 1);
    source.Fire(&TestSink::OnEvent, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST_F(EventSourceTest, SinkRemovingTheNextOnePreventsItsCall) {
    TestSource source;
    source.AddSink(&a);
    source.AddSink(&b);
    a.action = [&] { source.RemoveSink(&b); };
    source.Fire(&TestSink::OnEvent, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1"}));
}

TEST_F(EventSourceTest, SinkAddedDuringDispatchIsFirstCalledOnTheNextEvent) {
    TestSource source;
    source.AddSink(&a);
    a.action = [&] { source.AddSink(&c); };
    source.Fire(&TestSink::OnEvent, 1);
    a.action = nullptr;
    source.Fire(&TestSink::OnEvent, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:2", "c:2"}));
}

TEST_F(EventSourceTest, SourceDestroyedByItsOwnHandlerFinishesTheDispatch) {
    auto* source = new TestSource;
    source->AddSink(&a);
    source->AddSink(&b);
    a.action = [&] { delete source; };
    source->Fire(&TestSink::OnEvent, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:3", "b:3"}));
}

TEST_F(EventSourceTest, NestedDispatchKeepsTheOuterOneRunning) {
    TestSource source(true);
    source.AddSink(&a);
    source.AddSink(&b);
    int depth = 0;
    a.action = [&] {
        if (depth++ == 0) {
            source.Fire(&TestSink::OnEvent, 2);
            source.AddSink(&c);  // still inside the outer dispatch: no compaction, appended
        }
    };
    source.Fire(&TestSink::OnEvent, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:2", "b:2", "b:1"}));
}

TEST_F(EventSourceTest, MutedSourceCallsNobodyNotEvenTheExclusiveSink) {
    TestSource source;
    source.AddSink(&a);
    source.SetExclusiveSink(&c);
    source.SetMuted(true);
    source.Fire(&TestSink::OnEvent, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventSourceTest, ExclusiveSinkAloneReceivesUntilItsOwnerClearsIt) {
    TestSource source;
    source.AddSink(&a);
    source.SetExclusiveSink(&c);
    source.Fire(&TestSink::OnEvent, 1);
    source.ClearExclusiveSink(&a);  // another listener's clear leaves the capture
    source.Fire(&TestSink::OnEvent, 2);
    source.ClearExclusiveSink(&c);
    source.Fire(&TestSink::OnEvent, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:1", "c:2", "a:3"}));
}

TEST_F(EventSourceTest, AnOperationOfANarrowerInterfaceReachesTheWiderSinks) {
    class WiderSink : public TestSink {
    public:
        explicit WiderSink(std::vector<std::string>& journal) : journal_(journal) {}
        void OnEvent(int value) override { journal_.push_back("wider:" + std::to_string(value)); }
        virtual void OnWider() {}

    private:
        std::vector<std::string>& journal_;
    };
    EventSourceT<WiderSink> source;
    WiderSink wider(journal);
    source.AddSink(&wider);
    source.Fire(&TestSink::OnEvent, 4);
    source.Fire(&WiderSink::OnWider);
    EXPECT_EQ(journal, (std::vector<std::string>{"wider:4"}));
}

TEST_F(EventSourceTest, SubscriptionCyclesOutsideDispatchLeaveNoNullEntries) {
    TestSource source;
    for (int i = 0; i < 100; ++i) {
        source.AddSink(&a);
        source.AddSink(&b);
        source.RemoveSink(&a);
        source.RemoveSink(&c);  // not subscribed: ignored
    }
    source.AddSink(&c);
    EXPECT_EQ(source.GetSinks(), (std::vector<TestSink*>{&b, &c}));
}

}  // namespace
}  // namespace kol
