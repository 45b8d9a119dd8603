#pragma once

#include "engine/core/base/RefCounter.h"

namespace kol {

// A screen's entry (an open transition) or exit (a close transition). The
// screen is told when one of its transitions starts and finishes; whether the
// transition opens decides what the screen does then.
class ScreenTransition : public RefCounter {
public:
    bool IsOpening() const { return opening_; }

protected:
    explicit ScreenTransition(bool opening) : opening_(opening) {}

private:
    bool opening_;
};

}  // namespace kol
