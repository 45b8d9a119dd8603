#pragma once

#include <csignal>

// The crash report: a text file that a fatal signal leaves behind, so that the
// next run can send it with the logs. It takes the place of a memory dump.
namespace host::system {

// The first line of every report.
inline constexpr const char* kCrashReportTitle =
    "KOL1 crash report: the process was stopped by a fatal signal.";

// Readies the process for WriteCrashReport, so that writing a report later
// allocates nothing and loads nothing: walks the stack once, which resolves
// everything the walk needs. Call at start-up, outside any signal handler.
void PrepareCrashReports();

// Writes the report of a fatal signal to the path: the first line above, the
// signal and its code, the fault address, the process and the thread, the
// instruction address when the context has one, a backtrace and the process's
// memory map. Info and context are those a signal handler gets with SA_SIGINFO
// and may be null.
//
// Safe inside a signal handler: it makes only plain system calls and uses only
// static memory. Folders missing on the path are made (mode 0700); a file or a
// symbolic link at the path is removed first and never followed, and the new
// file has mode 0600. Failures end it quietly. When another thread is writing a
// report, it waits a moment for that one to finish and writes none.
void WriteCrashReport(const char* path, int signal, const siginfo_t* info, const void* context);

}  // namespace host::system
