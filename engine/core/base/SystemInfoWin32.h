#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/SystemInfo.h"

namespace kol::impl {

// The desktop system information, a framework singleton. Its clock is the
// system's monotonic clock; only where that clock is missing does it count a
// 32-bit millisecond tick.
class SystemInfoWin32 : public FrameworkSingleton, public SystemInfo {
public:
    static SystemInfoWin32* GetInstance() { return GetFrameworkSingleton<SystemInfoWin32>(); }

    SystemInfoWin32();

    double GetTime() override;
    void Sleep(double seconds) override;
    std::string GetPlatformName() override;
    std::string GetOperatingSystemText() override;
    std::string GetHardwareText() override;
    std::string GetSystemLanguage() override;
    void SetSystemLanguage(const std::string& language) override;
    std::string GetAdditionalText() override;
    uint32_t GetMemoryInfo() override;

private:
    double GetMillisecondTickTime();

    // Reading the clock moves its reference point; the log reads it from any
    // thread.
    std::mutex clockLock_;
    // Nanoseconds of the monotonic clock that belong to baseTime_.
    int64_t referenceReading_ = 0;
    double baseTime_ = 0.0;
    bool hasMonotonicClock_ = false;
    uint32_t lastTickReading_ = 0;
    uint64_t accumulatedMilliseconds_ = 0;
};

// The millisecond count after a new reading of a 32-bit millisecond tick. The
// difference is taken in 32 bits, so a wrap of the tick from 4294967295 to 0
// adds one millisecond.
uint64_t AdvanceMillisecondCount(uint64_t accumulated, uint32_t lastReading, uint32_t reading);

// The language of a locale name such as "de_DE.UTF-8": its first two letters in
// upper case ("DE"); empty for "C", "POSIX" and names without a language.
std::string LanguageOfLocaleName(std::string_view localeName);

// The processor's level and revision; each is empty where the system reports none.
struct ProcessorIdentity {
    std::optional<uint16_t> level;
    std::optional<uint16_t> revision;
};

// The identity of the first processor in a text of /proc/cpuinfo. x86 reports
// it as "cpu family" (the level), "model" and "stepping", packed into the
// revision as (model << 8) | stepping; other processors (ARM) report none of
// them. A field that is missing, not a number or too large gives no value.
ProcessorIdentity ProcessorIdentityOfCpuInfo(std::string_view cpuInfo);

}  // namespace kol::impl
