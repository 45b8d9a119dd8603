#include "engine/core/base/SimdPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kol {
namespace {

// Whether Linux lists the flag for the first processor in /proc/cpuinfo: a second
// account of what the processor runs.
bool ProcessorListsFlag(const std::string& flag) {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) == 0) {
            std::istringstream flags(line.substr(line.find(':') + 1));
            std::string listed;
            while (flags >> listed) {
                if (listed == flag) {
                    return true;
                }
            }
            return false;
        }
    }
    return false;
}

// Portable code runs everywhere; the chosen path is the widest the processor runs.
TEST(SimdPathTest, TheChosenPathIsTheWidestTheProcessorRuns) {
    EXPECT_TRUE(IsSimdPathSupported(SimdPath::Portable));
    EXPECT_EQ(IsSimdPathSupported(SimdPath::Sse2), ProcessorListsFlag("sse2"));
    EXPECT_EQ(IsSimdPathSupported(SimdPath::Avx2), ProcessorListsFlag("avx2"));
    const SimdPath widest = ProcessorListsFlag("avx2")   ? SimdPath::Avx2
                            : ProcessorListsFlag("sse2") ? SimdPath::Sse2
                                                         : SimdPath::Portable;
    EXPECT_EQ(GetSimdPath(), widest);
}

TEST(SimdPathTest, AForcedPathHoldsWhileItsScopeLasts) {
    const SimdPath chosen = GetSimdPath();
    {
        const ScopedSimdPath portable(SimdPath::Portable);
        EXPECT_EQ(GetSimdPath(), SimdPath::Portable);
        {
            const ScopedSimdPath again(chosen);
            EXPECT_EQ(GetSimdPath(), chosen);
        }
        EXPECT_EQ(GetSimdPath(), SimdPath::Portable);
    }
    EXPECT_EQ(GetSimdPath(), chosen);
}

// Drawing threads ask for the path together; the first answer is found once and every
// thread sees the same one.
TEST(SimdPathTest, ThreadsAskingTogetherSeeOnePath) {
    std::vector<SimdPath> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = GetSimdPath(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (SimdPath path : seen) {
        EXPECT_EQ(path, GetSimdPath());
    }
}

}  // namespace
}  // namespace kol
