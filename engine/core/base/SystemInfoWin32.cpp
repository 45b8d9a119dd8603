/*
 * Supplies the desktop SystemInfo from POSIX and Linux sources: clock_gettime for time, uname,
 * sysconf, sysinfo and /proc/cpuinfo for hardware, and the locale environment variables for
 * language. The free parsing helpers work on plain strings, and the class methods feed them live
 * readings. GetTime prefers the monotonic clock and keeps a reference point that it moves forward
 * under clockLock_. Only when that clock was unavailable at construction or fails later does it
 * fall back to a wrapping 32-bit millisecond tick that is accumulated into 64 bits.
 */
#include "engine/core/base/SystemInfoWin32.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

namespace kol {

SystemInfo* SystemInfo::GetInstance() {
    return impl::SystemInfoWin32::GetInstance();
}

namespace impl {

namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

bool ReadClock(clockid_t clock, int64_t& nanoseconds) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) {
        return false;
    }
    // Seconds and nanoseconds fold into one 64-bit count, which holds about 292 years of
    // nanoseconds.
    nanoseconds = static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
    return true;
}

// The coarse clock ticks in milliseconds, like a system tick counter; only its
// low 32 bits are kept.
uint32_t ReadMillisecondTick() {
    int64_t nanoseconds = 0;
    ReadClock(CLOCK_MONOTONIC_COARSE, nanoseconds);
    // The truncation to 32 bits wraps about every 49.7 days; AdvanceMillisecondCount absorbs each
    // wrap.
    return static_cast<uint32_t>(nanoseconds / 1'000'000);
}

// The first non-empty of the variables that name the language of messages.
std::string GetMessagesLocaleName() {
    // Follows the POSIX precedence for messages: LC_ALL overrides LC_MESSAGES, which overrides
    // LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "";
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char ToAsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value of the first line "key : value" whose key is exactly the given one.
std::optional<std::string_view> FindCpuInfoValue(std::string_view cpuInfo, std::string_view key) {
    size_t start = 0;
    while (start < cpuInfo.size()) {
        // The last line may have no newline; min turns npos into the text's end, and start then
        // passes the size and ends the loop.
        const size_t end = std::min(cpuInfo.find('\n', start), cpuInfo.size());
        const std::string_view line = cpuInfo.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(':');
        // Key and value are compared with surrounding blanks removed; the first match wins, which
        // is the first processor's block.
        if (colon != std::string_view::npos && TrimBlanks(line.substr(0, colon)) == key) {
            return TrimBlanks(line.substr(colon + 1));
        }
    }
    return std::nullopt;
}

// A decimal field of /proc/cpuinfo up to the largest value it may have.
std::optional<uint32_t> ReadCpuInfoNumber(std::string_view cpuInfo, std::string_view key, uint32_t largest) {
    const std::optional<std::string_view> value = FindCpuInfoValue(cpuInfo, key);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    const char* const end = value->data() + value->size();
    uint32_t number = 0;
    const auto [stop, error] = std::from_chars(value->data(), end, number);
    // The value must be all digits and within largest, so "6 " after trimming parses but "6a" or a
    // negative does not.
    if (error != std::errc{} || stop != end || number > largest) {
        return std::nullopt;
    }
    return number;
}

std::string ReadCpuInfo() {
    std::ifstream file("/proc/cpuinfo");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The value in decimal, or nothing when the system reports none.
std::string KnownNumberText(const std::optional<uint16_t>& value) {
    return value ? std::to_string(*value) : "";
}

}  // namespace

uint64_t AdvanceMillisecondCount(uint64_t accumulated, uint32_t lastReading, uint32_t reading) {
    // Subtracting in 32 bits wraps: last 4294967295 and reading 0 give 1, not a negative step.
    return accumulated + static_cast<uint32_t>(reading - lastReading);
}

std::string LanguageOfLocaleName(std::string_view localeName) {
    // Cuts the name at the first territory, codeset or modifier mark: "de_DE.UTF-8" leaves "de"
    // and "C.UTF-8" leaves "C", which is too short.
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
    if (language.size() < 2 || language == "POSIX" || !IsAsciiLetter(language[0]) ||
        !IsAsciiLetter(language[1])) {
        return "";
    }
    // Only the first two letters are kept, so a longer language code is shortened to two.
    return {ToAsciiUpper(language[0]), ToAsciiUpper(language[1])};
}

ProcessorIdentity ProcessorIdentityOfCpuInfo(std::string_view cpuInfo) {
    ProcessorIdentity identity;
    if (const std::optional<uint32_t> family = ReadCpuInfoNumber(cpuInfo, "cpu family", 0xFFFF)) {
        identity.level = static_cast<uint16_t>(*family);
    }
    const std::optional<uint32_t> model = ReadCpuInfoNumber(cpuInfo, "model", 0xFF);
    const std::optional<uint32_t> stepping = ReadCpuInfoNumber(cpuInfo, "stepping", 0xFF);
    if (model && stepping) {
        // Model and stepping are each limited to 0xFF, so the packed value fits 16 bits: model
        // 0x9E, stepping 0x0A gives 0x9E0A (40458).
        identity.revision = static_cast<uint16_t>(*model << 8 | *stepping);
    }
    return identity;
}

SystemInfoWin32::SystemInfoWin32() {
    // Both starting readings make the first GetTime result on either clock count from zero at
    // construction.
    lastTickReading_ = ReadMillisecondTick();
    hasMonotonicClock_ = ReadClock(CLOCK_MONOTONIC, referenceReading_);
}

double SystemInfoWin32::GetTime() {
    // Reading the time may move the reference point, so callers on different threads are
    // serialised, the tick fallback included.
    std::lock_guard<std::mutex> lock(clockLock_);
    int64_t counter = 0;
    if (!hasMonotonicClock_ || !ReadClock(CLOCK_MONOTONIC, counter)) {
        return GetMillisecondTickTime();
    }
    const int64_t delta = counter - referenceReading_;
    // For example a reference of 0 and a counter of 1.5e9 give 1.5 s plus baseTime_; since that
    // exceeds one second, the reference then moves to the counter.
    const double time = static_cast<double>(delta) / kNanosecondsPerSecond + baseTime_;
    // Moving the reference every second keeps the difference small.
    if (delta > kNanosecondsPerSecond) {
        referenceReading_ = counter;
        baseTime_ = time;
    }
    return time;
}

double SystemInfoWin32::GetMillisecondTickTime() {
    const uint32_t reading = ReadMillisecondTick();
    // The tick time counts from the tick read in the constructor, not from the tick's own origin.
    accumulatedMilliseconds_ = AdvanceMillisecondCount(accumulatedMilliseconds_, lastTickReading_, reading);
    lastTickReading_ = reading;
    return static_cast<double>(accumulatedMilliseconds_) * 0.001;
}

void SystemInfoWin32::Sleep(double seconds) {
    if (seconds <= 0.0) {
        return;
    }
    // Truncates to whole milliseconds, so 0.0005 seconds sleeps for zero milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0)));
}

std::string SystemInfoWin32::GetPlatformName() {
    return "PC";
}

std::string SystemInfoWin32::GetOperatingSystemText() {
    utsname system{};
    if (uname(&system) != 0) {
        return "Unknown operating system";
    }
    std::ostringstream text;
    text << system.sysname << " v." << system.release << ", build " << system.version;
    return text.str();
}

std::string SystemInfoWin32::GetHardwareText() {
    std::ostringstream text;
    text << "Processor count: ";
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (processors > 0) {
        text << processors;
    } else {
        text << "Unknown";
    }
    utsname system{};
    // Builds one line, for example "Processor count: 8 architecture: x86_64 level: 6 revision:
    // 40458, Memory size: 16384 MB".
    text << " architecture: " << (uname(&system) == 0 ? system.machine : "Unknown");
    const ProcessorIdentity identity = ProcessorIdentityOfCpuInfo(ReadCpuInfo());
    text << " level: " << KnownNumberText(identity.level)
         << " revision: " << KnownNumberText(identity.revision);
    text << ", Memory size: ";
    const uint32_t memory = GetMemoryInfo();
    if (memory > 0) {
        text << memory << " MB";
    } else {
        text << "Unknown";
    }
    return text.str();
}

std::string SystemInfoWin32::GetSystemLanguage() {
    return LanguageOfLocaleName(GetMessagesLocaleName());
}

void SystemInfoWin32::SetSystemLanguage(const std::string&) {}

std::string SystemInfoWin32::GetAdditionalText() {
    return "";
}

uint32_t SystemInfoWin32::GetMemoryInfo() {
    struct sysinfo memory {};
    if (sysinfo(&memory) != 0) {
        return 0;
    }
    // The product is taken in 64 bits before the shift by 20 turns bytes into MiB: 16 GiB gives
    // 16384.
    const uint64_t bytes = static_cast<uint64_t>(memory.totalram) * memory.mem_unit;
    return static_cast<uint32_t>(bytes >> 20);
}

}  // namespace impl

}  // namespace kol
