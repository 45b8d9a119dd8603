#include "host/sound/Device.h"
#include "host/sound/DeviceOpenedAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace host::sound {
namespace {

// Threads acquire and release the one device at once, so that the release of
// its last reference races with acquisitions on other threads: each must get
// a device that stays whole while held, never one that is being closed.
TEST(DeviceTest, ThreadsAcquiringAndReleasingTogetherEachGetALiveDevice) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&failures] {
            for (int round = 0; round < kRounds; ++round) {
                kol::RefCounterPtr<Device> device = Device::Acquire();
                if (device == nullptr || device->GetRefCount() < 1) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);

    // The last release closed the device; the next acquisition opens one again.
    kol::RefCounterPtr<Device> again = Device::Acquire();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetRefCount(), 1);
}

// Whether the program's first acquisition comes before the opening thread has
// started, while it opens or after, both end up with one and the same device.
TEST(DeviceTest, TheDeviceOpenedAheadIsTheOneAcquired) {
    for (int round = 0; round < 20; ++round) {
        kol::RefCounterPtr<Device> acquired;
        {
            const DeviceOpenedAhead ahead;
            acquired = Device::Acquire();
            ASSERT_NE(acquired, nullptr);
        }
        // The opening's reference went with it; the acquisition holds the device alone.
        EXPECT_EQ(acquired->GetRefCount(), 1);
        const kol::RefCounterPtr<Device> again = Device::Acquire();
        EXPECT_EQ(again.Get(), acquired.Get());
    }
}

}  // namespace
}  // namespace host::sound
