#pragma once

#include <cstdint>
#include <string>

namespace kol {

// The clock and the facts about the machine.
class SystemInfo {
public:
    // The interface of the process-wide system information; created on first use.
    static SystemInfo* GetInstance();

    virtual ~SystemInfo() = default;

    // Seconds since the object was created; safe to call from any thread.
    virtual double GetTime() = 0;
    // Sleeps for whole milliseconds of the given seconds; returns at once for
    // zero or less.
    virtual void Sleep(double seconds) = 0;
    // "PC" on desktops.
    virtual std::string GetPlatformName() = 0;
    virtual std::string GetOperatingSystemText() = 0;
    // Processors and memory.
    virtual std::string GetHardwareText() = 0;
    // Two upper-case letters ("DE"), or empty when the system names no language.
    virtual std::string GetSystemLanguage() = 0;
    // Tells the system which language the program chose; desktops ignore it.
    virtual void SetSystemLanguage(const std::string& language) = 0;
    // Empty on desktops.
    virtual std::string GetAdditionalText() = 0;
    // Total physical memory in MiB, 0 when unknown.
    virtual uint32_t GetMemoryInfo() = 0;
};

}  // namespace kol
