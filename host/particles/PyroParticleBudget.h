#pragma once

#include <algorithm>
#include <cstddef>

namespace host::particles {

// A count of living particles held below a bound: the emitters that share it
// take room for each particle born and give it back when the particle dies.
// Not locked: the emitters that share one run on one thread.
class PyroParticleBudget {
public:
    explicit PyroParticleBudget(size_t limit) : limit_(limit) {}

    size_t GetRoom() const { return limit_ - used_; }
    void Take(size_t count) { used_ += std::min(count, GetRoom()); }
    void Give(size_t count) { used_ -= std::min(count, used_); }

private:
    size_t limit_;
    size_t used_ = 0;
};

}  // namespace host::particles
