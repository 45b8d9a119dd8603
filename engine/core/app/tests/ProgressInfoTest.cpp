/*
 * Checks how a progress step maps its own 0-to-1 fraction into its parent's range, what it passes
 * to a shared indicator, and the one-line timing report a finished top step prints to standard
 * output. RecordingIndicator keeps every value and signal it receives, CapturedOutput swaps
 * standard output's buffer for a string one while it lives, and the fixture turns on the debug
 * switch that names and the report need. The report lists each step, indented two spaces per
 * depth. Each entry gives the step's planned share, its total seconds, its children's seconds in
 * parentheses, and its share of its parent's child time.
 */
#include "engine/core/app/ProgressInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/testing/FakeClock.h"

namespace kol {
namespace {

class RecordingIndicator : public ProgressIndicator {
public:
    void SetProgress(float value) override { values.push_back(value); }
    void OnSignal(int signal) override { signals.push_back(signal); }

    std::vector<float> values;
    std::vector<int> signals;
};

// Collects what is written to standard output while it lives.
class CapturedOutput {
public:
    // text_ is declared before previous_, so it is already constructed when its buffer is taken
    // here.
    CapturedOutput() : previous_(std::cout.rdbuf(text_.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(previous_); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::string Text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* previous_;
};

// Runs with the debug switch and a clock that moves only when told.
class ProgressInfoTest : public ::testing::Test {
protected:
    ProgressInfoTest() { InitializeRuntimeEnvironment(true, false); }
    // Switching debug off again keeps the next test from inheriting it.
    ~ProgressInfoTest() override { InitializeRuntimeEnvironment(false, false); }

    testing::FakeClock clock;
    RefCounterPtr<RecordingIndicator> indicator = MakeRef<RecordingIndicator>();
};

TEST_F(ProgressInfoTest, NestedChildrenReportTheirShareOfTheWhole) {
    ProgressInfo root("Load", indicator);
    ProgressInfo child(root, 0.2f, 0.6f, "Screen");
    ProgressInfo grandchild = child.CreateSubProgress("List", 0.5f, 1.0f);
    ProgressInfo quarter = root.CreateSubProgress("Sounds", 0.25f, 0.5f);

    // Ranges compose: child covers 0.2 to 0.6 of the root (width 0.4), so the grandchild's 0.5 to
    // 1.0 becomes 0.2 + 0.5 × 0.4 = 0.4 up to 0.2 + 1.0 × 0.4 = 0.6.
    EXPECT_FLOAT_EQ(grandchild.GetFrom(), 0.4f);
    EXPECT_FLOAT_EQ(grandchild.GetTo(), 0.6f);
    EXPECT_EQ(grandchild.GetDepth(), 2);
    // Each fraction takes the same mapping: child at 0.5 gives 0.2 + 0.5 × 0.4 = 0.4, grandchild
    // at 0.5 gives 0.4 + 0.5 × 0.2 = 0.5, and quarter at 0 gives its start, 0.25.
    child.SetProgress(0.5f);
    grandchild.SetProgress(0.5f);
    quarter.SetProgress(0.0f);
    root.SetProgress(0.3f);
    // A signal reaches the indicator unchanged, whichever step raises it.
    child.Signal(7);

    ASSERT_EQ(indicator->values.size(), 4u);
    EXPECT_FLOAT_EQ(indicator->values[0], 0.4f);
    EXPECT_FLOAT_EQ(indicator->values[1], 0.5f);
    EXPECT_FLOAT_EQ(indicator->values[2], 0.25f);
    EXPECT_FLOAT_EQ(indicator->values[3], 0.3f);
    EXPECT_EQ(indicator->signals, std::vector<int>{7});
}

TEST_F(ProgressInfoTest, TopStepPrintsTheTreeWithPlannedAndMeasuredShares) {
    CapturedOutput output;
    clock.time = 10.0;
    {
        ProgressInfo root("Load", indicator);
        {
            ProgressInfo first = root.CreateSubProgress("A", 0.0f, 0.25f);
            {
                ProgressInfo inner = first.CreateSubProgress("A1", 0.0f, 0.5f);
                clock.time = 10.5;
                inner.SetProgress(1.0f);
            }
            clock.time = 11.0;
            first.SetProgress(1.0f);
            // B starts at 11 and ends when its block closes at 14, without ever being set.
            ProgressInfo second = root.CreateSubProgress("B", 0.25f, 1.0f);
            clock.time = 14.0;
        }
        clock.time = 15.0;
        root.SetProgress(1.0f);
        // Root runs from 10 to 15, which is 5 s. A takes 10 to 11 and B takes 11 to 14, which is 4
        // s of child time. A's measured share is therefore 1/4 = 25% and B's is 3/4 = 75%, while
        // A1's 0.5 s is all of A's child time, 100%.
        EXPECT_EQ(output.Text(),
                  "Progress ReportLoad 100% : 5(4) s. 100%  A 25% : 1(0.5) s. 25%    A1 50% : 0.5(0) s. 100%"
                  "  B 75% : 3(0) s. 75%\n");
    }
    const std::string text = output.Text();
    // Finishing the root prints the report, and destroying it afterwards prints nothing more.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST_F(ProgressInfoTest, OnlyAFractionWithinAHundredThousandthOfOneFinishes) {
    const std::pair<float, bool> cases[] = {
        {0.999995f, true}, {1.000005f, true}, {0.9999f, false}, {0.5f, false}};
    for (const auto& [fraction, finishes] : cases) {
        CapturedOutput output;
        ProgressInfo root("Step", nullptr);
        root.SetProgress(fraction);
        EXPECT_EQ(output.Text().starts_with("Progress ReportStep"), finishes) << fraction;
        // A finished step has its name cleared, which is how this check sees that it ended.
        EXPECT_EQ(root.GetName().empty(), finishes) << fraction;
    }
}

TEST_F(ProgressInfoTest, ACopiedStepReportsOnceThroughTheCopy) {
    CapturedOutput output;
    {
        ProgressInfo root("Load", nullptr);
        {
            ProgressInfo child = root.CreateSubProgress("Child", 0.0f, 1.0f);
            // Copying moves the name to the copy and leaves the source nameless, so Child is
            // reported once; the root, never set, still prints the report when destroyed.
            ProgressInfo copy(child);
            EXPECT_EQ(child.GetName(), "");
            EXPECT_EQ(copy.GetName(), "Child");
            EXPECT_FLOAT_EQ(copy.GetTo(), 1.0f);
            EXPECT_EQ(copy.GetDepth(), 1);
        }
    }
    const std::string text = output.Text();
    // With the clock still, every time is 0, so each measured share is 0 of 0 and shows as 0%.
    EXPECT_EQ(text, "Progress ReportLoad 100% : 0(0) s. 100%  Child 100% : 0(0) s. 0%\n");
}

TEST_F(ProgressInfoTest, StepsOfNoTimeAndRangesOfNoWidthReportZeroShares) {
    CapturedOutput output;
    {
        ProgressInfo root("Load", nullptr);
        ProgressInfo empty = root.CreateSubProgress("Empty", 0.5f, 0.5f);
        // A zero-width part of a zero-width range: both planned shares come out 0%.
        ProgressInfo inside(empty, 0.5f, 0.5f, "Inside");
    }
    EXPECT_EQ(output.Text(),
              "Progress ReportLoad 100% : 0(0) s. 100%  Empty 0% : 0(0) s. 0%    Inside 0% : 0(0) s. 0%\n");
}

TEST(ProgressInfoWithoutDebugTest, NamesAreDroppedAndNothingIsPrinted) {
    // Without the fixture, the switch is set off here by hand.
    InitializeRuntimeEnvironment(false, false);
    const RefCounterPtr<RecordingIndicator> indicator = MakeRef<RecordingIndicator>();
    CapturedOutput output;
    {
        ProgressInfo root("Load", indicator);
        ProgressInfo child = root.CreateSubProgress("Child", 0.0f, 0.5f);
        EXPECT_EQ(root.GetName(), "");
        EXPECT_EQ(child.GetName(), "");
        child.SetProgress(1.0f);
        root.SetProgress(1.0f);
    }
    EXPECT_EQ(output.Text(), "");
    // The indicator still gets values: the child's full range ends at 0.5, then the root reports
    // 1.0.
    EXPECT_EQ(indicator->values, (std::vector<float>{0.5f, 1.0f}));
}

TEST(ProgressPlaceholdersTest, EachPercentageTakesTheNextPlaceholder) {
    // Percentages fill placeholders from left to right; spare percentages are dropped and spare
    // placeholders stay as written.
    EXPECT_EQ(impl::FillPercentPlaceholders("a %percent% b %percent%", {25, 75}), "a 25% b 75%");
    EXPECT_EQ(impl::FillPercentPlaceholders("a %percent%", {25, 75}), "a 25%");
    EXPECT_EQ(impl::FillPercentPlaceholders("a %percent% b %percent%", {5}), "a 5% b %percent%");
    // 0.255 is 25.5 percent, which rounds to 26; NaN and infinity, as from dividing by zero, give
    // 0.
    EXPECT_EQ(impl::RoundPercent(0.255), 26);
    EXPECT_EQ(impl::RoundPercent(0.0 / 0.0), 0);
    EXPECT_EQ(impl::RoundPercent(1.0 / 0.0), 0);
}

}  // namespace
}  // namespace kol
