#pragma once

#include <cstddef>

#include "engine/core/base/FrameworkSingleton.h"

namespace kol::testing {

// How many framework singletons exist now, of every class.
inline size_t CountLiveSingletons() {
    size_t count = 0;
    for (auto* holder = FrameworkSingletonHolder::GetListHead(); holder != nullptr;
         holder = holder->GetNext()) {
        count += holder->GetObject() != nullptr ? 1 : 0;
    }
    return count;
}

}  // namespace kol::testing
