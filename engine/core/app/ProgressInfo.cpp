/*
 * Reports the progress of nested load steps to an indicator and, with the debug switch on, prints
 * a timing report. Each sub-progress maps its own 0 to 1 range onto a slice of its parent's range.
 * When a named step finishes, its elapsed time and report line go to its parent. The parent's own
 * line then fills each child's "%percent" placeholder with that child's share of the summed child
 * times. A step is reported once, when SetProgress reaches 1 or when it is destroyed.
 */
#include "engine/core/app/ProgressInfo.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numeric>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Clock.h"

namespace kol {

namespace {

constexpr float kFinishedTolerance = 0.00001f;
constexpr const char* kPercentPlaceholder = "%percent";
// Far beyond any share, and well inside the range of long long.
constexpr double kPercentLimit = 1e15;

std::string KeptName(const std::string& name) {
    // Without the debug switch the name stays empty, and an empty name makes Finish report
    // nothing.
    return IsDebugSwitchOn() ? name : std::string();
}

}  // namespace

ProgressInfo::ProgressInfo() : startTime_(GetClock().GetTime()) {}

ProgressInfo::ProgressInfo(const std::string& name, const RefCounterPtr<ProgressIndicator>& indicator)
    : indicator_(indicator), startTime_(GetClock().GetTime()), name_(KeptName(name)) {}

ProgressInfo::ProgressInfo(ProgressInfo& parent, float from, float to, const std::string& name)
    : parent_(&parent),
      indicator_(parent.indicator_),
      from_(from),
      to_(to),
      depth_(parent.depth_ + 1),
      startTime_(GetClock().GetTime()),
      name_(KeptName(name)) {}

ProgressInfo::ProgressInfo(ProgressInfo& other)
    : parent_(other.parent_),
      indicator_(other.indicator_),
      from_(other.from_),
      to_(other.to_),
      depth_(other.depth_),
      startTime_(other.startTime_),
      name_(other.name_) {
    // Clearing the source's name leaves only the new object to report; the source's destructor
    // then does nothing.
    other.name_.clear();
}

ProgressInfo::ProgressInfo(ProgressInfo&& other) : ProgressInfo(other) {}

ProgressInfo::~ProgressInfo() {
    Finish();
}

ProgressInfo ProgressInfo::CreateSubProgress(const std::string& name, float fromFraction, float toFraction) {
    const float width = to_ - from_;
    // For a range 0.2 to 0.6, fractions 0.5 and 1 give a sub-range 0.4 to 0.6.
    return ProgressInfo(*this, from_ + width * fromFraction, from_ + width * toFraction, name);
}

void ProgressInfo::SetProgress(float fraction) {
    if (indicator_) {
        indicator_->SetProgress(from_ + (to_ - from_) * fraction);
    }
    // A fraction within 0.00001 of 1 finishes the step at once, and the destructor then reports
    // nothing more.
    if (std::fabs(fraction - 1.0f) < kFinishedTolerance) {
        Finish();
    }
}

void ProgressInfo::Signal(int signal) {
    if (indicator_) {
        indicator_->OnSignal(signal);
    }
}

void ProgressInfo::Finish() {
    if (name_.empty()) {
        return;
    }
    const double elapsed = GetClock().GetTime() - startTime_;
    const std::string line = MakeReportLine(elapsed);
    if (parent_ != nullptr) {
        // The time and the line are pushed together, so the n-th placeholder in the parent's
        // report belongs to the n-th step time.
        parent_->stepTimes_.push_back(static_cast<float>(elapsed));
        parent_->report_ << line;
    } else {
        // The top step took the whole of the report's time.
        std::cout << "Progress Report" << impl::FillPercentPlaceholders(line, {100}) << std::endl;
    }
    name_.clear();
}

std::string ProgressInfo::MakeReportLine(double elapsed) const {
    const float total = std::accumulate(stepTimes_.begin(), stepTimes_.end(), 0.0f);
    std::vector<long long> percentages;
    for (const float stepTime : stepTimes_) {
        // Each child's share of the summed child times; when every time is 0 the division gives
        // NaN and RoundPercent makes it 0.
        percentages.push_back(impl::RoundPercent(static_cast<double>(stepTime) / total));
    }
    std::ostringstream line;
    for (int level = 0; level < depth_; ++level) {
        line << "  ";
    }
    line << name_ << " " << impl::RoundPercent(GetShareOfParent()) << "%"
         << " : " << elapsed << "(" << total << ") s. %percent%"
         << impl::FillPercentPlaceholders(report_.str(), percentages);
    return line.str();
}

float ProgressInfo::GetShareOfParent() const {
    if (parent_ == nullptr) {
        return to_ - from_;
    }
    const float parentFrom = parent_->from_;
    // This is this step's width over the parent's: a range 0.3 to 0.5 inside 0.2 to 0.6 gives 0.2
    // / 0.4, shown as 50%.
    return ((to_ - parentFrom) - (from_ - parentFrom)) / (parent_->to_ - parentFrom);
}

namespace impl {

std::string FillPercentPlaceholders(const std::string& text, const std::vector<long long>& percentages) {
    std::string filled = text;
    const std::string placeholder = kPercentPlaceholder;
    size_t position = 0;
    for (const long long percentage : percentages) {
        // Placeholders are filled in order with the given values; spare placeholders stay as they
        // are and spare values are ignored.
        position = filled.find(placeholder, position);
        if (position == std::string::npos) {
            break;
        }
        const std::string number = std::to_string(percentage);
        filled.replace(position, placeholder.size(), number);
        position += number.size();
    }
    return filled;
}

long long RoundPercent(double value) {
    // Adding 0.5 before truncation rounds: 0.456 gives 46.1 and so 46.
    const double rounded = value * 100.0 + 0.5;
    if (!std::isfinite(rounded)) {
        return 0;
    }
    // Clamping keeps huge values inside long long before the conversion.
    return static_cast<long long>(std::clamp(rounded, -kPercentLimit, kPercentLimit));
}

}  // namespace impl

}  // namespace kol
