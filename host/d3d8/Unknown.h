#pragma once

#include <atomic>

#include "host/d3d8/Types.h"

namespace host::d3d8 {

// The reference counting of every object of the interface: made with one
// reference, destroyed by the Release that takes the count to zero.
class Unknown {
public:
    Unknown(const Unknown&) = delete;
    Unknown& operator=(const Unknown&) = delete;

    virtual UINT AddRef() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
    virtual UINT Release() {
        const UINT left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    Unknown() = default;
    virtual ~Unknown() = default;

private:
    std::atomic<UINT> references_{1};
};

}  // namespace host::d3d8
