#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/app/ProgressIndicator.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

// The progress of one step of a long load. Each step owns a range of the
// whole (0 to 1) and reports its own progress from 0 to 1, which reaches the
// indicator as the absolute value; a step's children divide its range among
// them. Infos are passed by value down the loading calls; a child must go
// before the info it was made from.
//
// With the debug switch each named step measures its time, and when the top
// step finishes, the tree of steps is written to standard output as one
// "Progress Report": per step its indentation, name, planned share of its
// parent, elapsed time, the total time of its children and its measured share
// of its parent (100 for the top step). Without the switch names are dropped and nothing is written.
class ProgressInfo {
public:
    // A root over 0 to 1 without name or indicator.
    ProgressInfo();
    // A root over 0 to 1 for the indicator, which may be null.
    ProgressInfo(const std::string& name, const RefCounterPtr<ProgressIndicator>& indicator);
    // A child over the absolute range [from, to] with the parent's indicator.
    ProgressInfo(ProgressInfo& parent, float from, float to, const std::string& name);
    // The copy takes the step over: it keeps the name, so it alone writes the
    // step's report, and the original loses it. Report text and child times
    // are not copied.
    ProgressInfo(ProgressInfo& other);
    ProgressInfo(ProgressInfo&& other);
    ProgressInfo& operator=(const ProgressInfo&) = delete;
    // Finishes the step.
    virtual ~ProgressInfo();

    // A child over the fractions [fromFraction, toFraction] of this range.
    ProgressInfo CreateSubProgress(const std::string& name, float fromFraction, float toFraction);

    // Sends the absolute value to the indicator; a fraction within 0.00001 of
    // 1 finishes the step.
    virtual void SetProgress(float fraction);
    // Passes the value to the indicator's OnSignal.
    virtual void Signal(int signal);

    float GetFrom() const { return from_; }
    float GetTo() const { return to_; }
    int GetDepth() const { return depth_; }
    const std::string& GetName() const { return name_; }

private:
    // Writes the report line once: to the parent, or for a root to standard
    // output. Does nothing without a name.
    void Finish();
    std::string MakeReportLine(double elapsed) const;
    float GetShareOfParent() const;

    ProgressInfo* parent_ = nullptr;
    RefCounterPtr<ProgressIndicator> indicator_;
    float from_ = 0.0f;
    float to_ = 1.0f;
    int depth_ = 0;
    double startTime_ = 0.0;
    std::string name_;
    std::ostringstream report_;
    std::vector<float> stepTimes_;
};

namespace impl {

// Puts each percentage in place of the next "%percent" in the text, searching
// on behind the previous replacement; percentages beyond the last placeholder
// are dropped.
std::string FillPercentPlaceholders(const std::string& text, const std::vector<long long>& percentages);

// value × 100 rounded by adding 0.5 and truncating; 0 for a value that is not
// finite, such as a share of nothing.
long long RoundPercent(double value);

}  // namespace impl

}  // namespace kol
