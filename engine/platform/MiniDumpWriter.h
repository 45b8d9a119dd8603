#pragma once

#include "engine/core/base/CrashReportWriter.h"

namespace kol {

// Writes the crash report of a fatal signal to the path: a text report with the
// signal, the thread, a backtrace and the memory map, private to the user
// (host/system's crash report). Safe inside a signal handler; every failure
// ends it quietly.
void WriteMiniDump(const char* path, const FaultRecord& fault);

// Readies the process for writing crash reports and makes WriteMiniDump the
// answer of the crash report writer hook, so that the fault guards write one.
// Call at start-up, before any guard is set.
void InstallMiniDumpWriter();

}  // namespace kol
