#pragma once

namespace kol {

// The timing of a timed screen transition: how far it has come, from 0 (the
// screen not there) to 1 (fully there). An opening transition runs from 0 to
// 1, a closing one from 1 to 0. Reaching the end is noticed one step later,
// and the transition counts as finished once it has spent two steps at its end,
// so that the end state is drawn before the screen is told.
class TransitionProgress {
public:
    TransitionProgress(bool opening, float duration);

    // One update: counts a step at the end, or advances by the clock's delta.
    // Without a positive duration the progress stands at its end at once.
    void Step(float delta);

    float GetValue() const { return value_; }
    bool IsFinished() const { return stepsAtEnd_ > 1; }

private:
    bool HasReachedEnd() const;

    float direction_;
    float duration_;
    float value_;
    int stepsAtEnd_ = 0;
};

}  // namespace kol
