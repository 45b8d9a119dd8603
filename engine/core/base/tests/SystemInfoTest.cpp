/*
 * Tests the Linux build of SystemInfoWin32. It covers the clock and its rebase, Sleep, tick-wrap
 * arithmetic, language from locale names and variables, processor identity parsed from
 * /proc/cpuinfo text, and the descriptive texts, which are checked against uname, sysconf and
 * /proc/meminfo. Timing checks measure with steady_clock independently of the class under test and
 * use loose upper bounds.
 */
#include "engine/core/base/SystemInfoWin32.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/testing/ScopedEnvironment.h"

namespace kol::impl {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    // Elapsed seconds on the steady clock, which does not jump when the wall clock is changed.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(SystemInfo, ClockStartsNearZeroAndKeepsGoingAcrossItsRebase) {
    SystemInfoWin32 info;
    const double first = info.GetTime();
    EXPECT_GE(first, 0.0);
    // A fresh instance reads near zero, so its clock counts from about construction time.
    EXPECT_LT(first, 0.5);

    // More than a second moves the clock's reference point.
    info.Sleep(1.05);
    const double afterRebase = info.GetTime();
    const double next = info.GetTime();
    // After the rebase, the time must still include the full sleep, and back-to-back readings must
    // stay close rather than jump.
    EXPECT_GE(afterRebase, first + 1.05);
    EXPECT_GE(next, afterRebase);
    EXPECT_LT(next - afterRebase, 0.5);
}

TEST(SystemInfo, ClockReadFromSeveralThreadsAcrossItsRebaseNeverGoesBack) {
    SystemInfoWin32 info;
    std::atomic<bool> stop{false};
    std::atomic<int> stepsBack{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            double last = 0.0;
            while (!stop) {
                const double now = info.GetTime();
                // Each reader counts readings that are lower than its own previous one. last
                // starts at 0, so the first reading never counts.
                stepsBack += now < last ? 1 : 0;
                last = now;
            }
        });
    }
    // More than a second, so the readers pass at least one rebase.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    stop = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(stepsBack, 0);
    // info was constructed before the 1100 ms wait, so its clock must be at least 1.1.
    EXPECT_GE(info.GetTime(), 1.1);
}

TEST(SystemInfo, SleepTakesWholeMillisecondsAndNothingForZeroOrLess) {
    SystemInfoWin32 info;
    Clock::time_point start = Clock::now();
    // Only at least 16 ms is required, so truncating 16.9 ms to whole milliseconds passes, but
    // rounding down to zero would not.
    info.Sleep(0.0169);
    EXPECT_GE(SecondsSince(start), 0.016);

    // Zero, a negative value and a huge negative value must all return almost at once.
    for (const double seconds : {0.0, -0.5, -1e300}) {
        SCOPED_TRACE(seconds);
        start = Clock::now();
        info.Sleep(seconds);
        EXPECT_LT(SecondsSince(start), 0.25);
    }
}

// One call of AdvanceMillisecondCount: the count so far, the previous 32-bit tick reading, the new
// reading, and the count expected after it.
struct TickCase {
    uint64_t accumulated;
    uint32_t last;
    uint32_t reading;
    uint64_t expected;
};

TEST(SystemInfo, MillisecondCountAbsorbsTheWrapOfTheTick) {
    const TickCase cases[] = {
        {0, 4294967295u, 0, 1},
        {5000, 4294967000u, 200, 5000 + 296 + 200},
        {10, 100, 150, 60},
        {7, 42, 42, 7},
    };
    for (const TickCase& test : cases) {
        EXPECT_EQ(AdvanceMillisecondCount(test.accumulated, test.last, test.reading), test.expected);
    }
}

TEST(SystemInfo, LanguageOfLocaleNameTable) {
    // The language is the leading letters before '_', '.' or '@', upper-cased. C, C.UTF-8, POSIX,
    // empty text and a name starting with a digit give "".
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "DE"}, {"sv_SE", "SV"},    {"en", "EN"},
        {"pt_BR@euro", "PT"},  {"fr.UTF-8", "FR"}, {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},      {"", ""},
        {"1x_YZ", ""},
    };
    for (const auto& [name, language] : cases) {
        EXPECT_EQ(LanguageOfLocaleName(name), language) << name;
    }
}

TEST(SystemInfo, SystemLanguageComesFromTheFirstLocaleVariableSet) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
    };
    // The search order is LC_ALL, then LC_MESSAGES, then LANG. An empty LC_ALL is passed over like
    // an unset one, but a set "C" ends the search with "" instead of falling through to LANG.
    const Case cases[] = {
        {"fr_FR.UTF-8", "de_DE", "it_IT", "FR"}, {"", "de_DE", "it_IT", "DE"},
        {nullptr, nullptr, "it_IT", "IT"},       {nullptr, "C", "it_IT", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    testing::ScopedEnvironment environment;
    SystemInfoWin32 info;
    for (const Case& test : cases) {
        environment.Set("LC_ALL", test.all);
        environment.Set("LC_MESSAGES", test.messages);
        environment.Set("LANG", test.lang);
        EXPECT_EQ(info.GetSystemLanguage(), test.language) << test.language;
    }
}

// Starts of /proc/cpuinfo texts as machines report them.
constexpr const char* kIntelCpuInfo =
    "processor\t: 0\n"
    "vendor_id\t: GenuineIntel\n"
    "cpu family\t: 6\n"
    "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
    "model\t\t: 158\n"
    "stepping\t: 10\n"
    "cpuid level\t: 22\n"
    "power management:\n"
    "\n"
    "processor\t: 1\n"
    "cpu family\t: 7\n"
    "model\t\t: 1\n"
    "stepping\t: 2\n";
constexpr const char* kAmdCpuInfo =
    "processor\t: 0\n"
    "vendor_id\t: AuthenticAMD\n"
    "cpu family\t: 26\n"
    "model\t\t: 2\n"
    "model name\t: AMD EPYC\n"
    "stepping\t: 1\n";
constexpr const char* kArm64CpuInfo =
    "processor\t: 0\n"
    "BogoMIPS\t: 108.00\n"
    "Features\t: fp asimd evtstrm aes pmull sha1 sha2 crc32 atomics\n"
    "CPU implementer\t: 0x41\n"
    "CPU architecture: 8\n"
    "CPU variant\t: 0x3\n"
    "CPU part\t: 0xd0c\n"
    "CPU revision\t: 1\n";
constexpr const char* kArm32CpuInfo =
    "processor\t: 0\n"
    "model name\t: ARMv7 Processor rev 4 (v7l)\n"
    "CPU revision\t: 4\n"
    "Hardware\t: BCM2835\n"
    "Revision\t: a02082\n"
    "Model\t\t: Raspberry Pi 3 Model B Rev 1.2\n";

TEST(SystemInfo, ProcessorIdentityOfCpuInfoTable) {
    struct Case {
        const char* name;
        std::string cpuInfo;
        ProcessorIdentity expected;
    };
    // The level is the cpu family, and the revision is model << 8 | stepping, so 158 and 10 give
    // 40458. Only the first processor block counts, and "model name" and "cpuid level" are not
    // taken as model or level. A missing or non-numeric stepping, or a model above 255, loses only
    // the revision. A family above 65535 loses only the level, while model 255 and stepping 15
    // still give 0xFF0F.
    const Case cases[] = {
        // The first processor counts; "model name" and "cpuid level" are other fields.
        {"Intel", kIntelCpuInfo, {6, (158 << 8) | 10}},
        {"AMD", kAmdCpuInfo, {26, (2 << 8) | 1}},
        {"ARM 64-bit", kArm64CpuInfo, {}},
        {"ARM 32-bit", kArm32CpuInfo, {}},
        {"empty", "", {}},
        {"no stepping", "cpu family\t: 15\nmodel\t\t: 4\n", {15, std::nullopt}},
        {"stepping not a number", "cpu family : 6\nmodel : 1\nstepping : unknown\n", {6, std::nullopt}},
        {"model too large", "cpu family : 6\nmodel : 256\nstepping : 0\n", {6, std::nullopt}},
        {"family too large", "cpu family : 65536\nmodel : 255\nstepping : 15\n", {std::nullopt, 0xFF0F}},
        {"negative family", "cpu family : -6\n", {}},
    };
    for (const Case& test : cases) {
        const ProcessorIdentity identity = ProcessorIdentityOfCpuInfo(test.cpuInfo);
        EXPECT_EQ(identity.level, test.expected.level) << test.name;
        EXPECT_EQ(identity.revision, test.expected.revision) << test.name;
    }
}

std::string ReadWholeFile(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string KnownNumberText(const std::optional<uint16_t>& value) {
    // Unknown numbers print as nothing, as they do in the hardware text.
    return value ? std::to_string(*value) : "";
}

// MemTotal of /proc/meminfo in MiB.
uint32_t ReadMemTotal() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        if (key == "MemTotal:") {
            // Kilobytes shifted right by 10 give MiB rounded down, so 16384000 kB becomes 16000.
            // ignore skips the rest of each line, including the "kB" unit, and 0 means MemTotal
            // was not found.
            return static_cast<uint32_t>(kilobytes >> 10);
        }
        meminfo.ignore(256, '\n');
    }
    return 0;
}

TEST(SystemInfo, TextsDescribeTheRunningSystem) {
    SystemInfoWin32 info;
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    const uint32_t memory = info.GetMemoryInfo();

    EXPECT_EQ(info.GetPlatformName(), "PC");
    EXPECT_EQ(info.GetAdditionalText(), "");
    EXPECT_EQ(memory, ReadMemTotal());
    EXPECT_EQ(
        info.GetOperatingSystemText().find(std::string(system.sysname) + " v." + system.release + ", build "),
        0u);
    const ProcessorIdentity processor = ProcessorIdentityOfCpuInfo(ReadWholeFile("/proc/cpuinfo"));
    // Only x86_64 is required to report both numbers, since other processors may lack the fields.
    if (std::string(system.machine) == "x86_64") {
        EXPECT_TRUE(processor.level && processor.revision);
    }
    // The expected text is built from independent sources, and the memory value has already been
    // checked against /proc/meminfo.
    EXPECT_EQ(info.GetHardwareText(), "Processor count: " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) +
                                          " architecture: " + system.machine +
                                          " level: " + KnownNumberText(processor.level) +
                                          " revision: " + KnownNumberText(processor.revision) +
                                          ", Memory size: " + std::to_string(memory) + " MB");
}

TEST(SystemInfo, InstanceIsTheFrameworkSingleton) {
    SystemInfo* info = SystemInfo::GetInstance();
    // The derived pointer is cast to the base type so the two accessors can be compared as the
    // same object. A repeated call must return that object again.
    EXPECT_EQ(info, static_cast<SystemInfo*>(SystemInfoWin32::GetInstance()));
    EXPECT_EQ(SystemInfo::GetInstance(), info);
}

}  // namespace
}  // namespace kol::impl
