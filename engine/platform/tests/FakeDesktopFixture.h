#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/platform/testing/FixedGameTitle.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"

namespace kol::testing {

// A scripted desktop: a primary monitor with a panel at the bottom and a larger monitor
// to its right, and captioned windows with a thin frame. The framework singletons (the
// desktop, the window classes) go with the fake at the end of each test.
class FakeDesktopFixture : public ::testing::Test {
protected:
    static constexpr IntRect kPrimaryBounds{0, 0, 1920, 1080};
    static constexpr IntRect kPrimaryWork{0, 0, 1920, 1040};
    static constexpr IntRect kRightBounds{1920, 0, 3968, 1536};
    static constexpr host::win::DisplayMode kPrimaryMode{1920, 1080, 32, 60};
    static constexpr host::win::DisplayMode kRightMode{2048, 1536, 32, 60};
    static constexpr host::win::FrameExtents kFrame{4, 24, 4, 4};

    void SetUp() override {
        auto driver = std::make_unique<host::win::FakeDriver>();
        fake_ = driver.get();
        primary_ = fake_->AddMonitor({"Primary", kPrimaryBounds, kPrimaryWork, {kPrimaryMode}, kPrimaryMode});
        right_ = fake_->AddMonitor({"Right", kRightBounds, kRightBounds, {kRightMode}, kRightMode});
        fake_->SetFrameExtents(kFrame);
        host::win::StartDriver(std::move(driver));
    }

    void TearDown() override {
        ResetFrameworkSingletons();
        host::win::StopDriver();
    }

    host::win::FakeDriver* fake_ = nullptr;
    host::win::MonitorHandle primary_{};
    host::win::MonitorHandle right_{};
    FixedGameTitle title_{"Blue Lagoon"};
};

}  // namespace kol::testing
