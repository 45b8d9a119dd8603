#pragma once

#include <string>
#include <vector>

#include "engine/core/base/SimdPath.h"

namespace kol::testing {

// The paths this processor runs, narrowest first: the ones a test forces in turn to
// compare them. A processor without a wider set simply has fewer.
inline std::vector<SimdPath> SupportedSimdPaths() {
    std::vector<SimdPath> paths;
    for (SimdPath path : {SimdPath::Portable, SimdPath::Sse2, SimdPath::Avx2}) {
        if (IsSimdPathSupported(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

inline std::string SimdPathName(SimdPath path) {
    switch (path) {
        case SimdPath::Portable:
            return "portable";
        case SimdPath::Sse2:
            return "SSE2";
        case SimdPath::Avx2:
            return "AVX2";
    }
    return "?";
}

}  // namespace kol::testing
