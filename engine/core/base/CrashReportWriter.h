#pragma once

#include <csignal>

#include "engine/core/base/Hook.h"

namespace kol {

// A fatal signal as its handler received it (SA_SIGINFO); info and context
// may be null.
struct FaultRecord {
    int signal = 0;
    const siginfo_t* info = nullptr;
    const void* context = nullptr;
};

// Writes the crash report of a fatal signal where the guard that met it wants
// it. It is called inside the signal handler, so an answer may only do what is
// safe there: plain system calls, no allocation, no lock.
class CrashReportWriter {
public:
    virtual ~CrashReportWriter() = default;
    virtual void WriteMiniDump(const char* path, const FaultRecord& fault) const noexcept = 0;
};

// The writer the fault guards call. The platform installs its crash report
// writer at start-up; the null answer writes nothing.
Hook<const CrashReportWriter>& GetCrashReportWriterHook();

}  // namespace kol
