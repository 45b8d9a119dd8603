/*
 * Checks crash reports end to end by crashing a forked child. CrashInChild prepares reports,
 * installs a SIGSEGV handler that writes to the path in reportPath and exits with
 * kHandlerExitCode, and then writes through null. The parent reads the file's content and, with
 * lstat, its type and mode. The tests cover the report's sections, replacing an older file, making
 * folders, not following a symbolic link, and a path that cannot be written.
 */
#include "host/system/CrashReport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "host/system/testing/ChildProcess.h"

namespace host::system {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Neither a normal return nor a death by signal gives this code, so seeing it proves the handler
// ran to its end.
constexpr int kHandlerExitCode = 99;

// A global, because the handler gets only its signal arguments. It is set in the child before the
// fault.
char reportPath[PATH_MAX];

void WriteReportAndExit(int signal, siginfo_t* info, void* context) {
    WriteCrashReport(reportPath, signal, info, context);
    _exit(kHandlerExitCode);
}

// Forks a child that prepares the reports, handles faults by writing one to
// the path and dereferences null; answers the child's exit code.
int CrashInChild(const std::string& path) {
    const int status = testing::RunInChild([&] {
        // Copying at most size−1 bytes leaves the last byte zero from static initialisation, so
        // the path stays terminated.
        std::strncpy(reportPath, path.c_str(), sizeof(reportPath) - 1);
        // Called before the handler is installed and outside it, as WriteCrashReport requires.
        PrepareCrashReports();
        struct sigaction action {};
        action.sa_sigaction = WriteReportAndExit;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGSEGV, &action, nullptr);
        testing::DereferenceNull();
        return 0;
    });
    // A child killed by the signal itself, when the handler did not run, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int GetMode(const std::string& path) {
    struct stat status {};
    // lstat rather than stat, so a symbolic link left at the path shows as a link and not as its
    // target. A missing path gives 0.
    return lstat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode) : 0;
}

TEST(CrashReport, AFaultLeavesAPrivateReportWithTheSignalABacktraceAndTheMemoryMap) {
    kol::testing::TemporaryFolder folder;
    const std::string path = folder.File("crash.dmp");

    ASSERT_EQ(CrashInChild(path), kHandlerExitCode);

    EXPECT_EQ(GetMode(path), S_IFREG | 0600);
    const std::string report = kol::testing::ReadFileText(path);
    EXPECT_THAT(report, StartsWith(std::string(kCrashReportTitle) + "\nSignal: 11 SIGSEGV\nSignal code: 1\n"
                                                                    "Fault address: 0x0000000000000000\n"));
    EXPECT_THAT(report, HasSubstr("\nThread: "));
    EXPECT_THAT(report, HasSubstr("\nInstruction address: 0x"));
    // The walk passes through the test program itself.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    const size_t backtrace = report.find("\nBacktrace:\n");
    const size_t memoryMap = report.find("\nMemory map:\n");
    ASSERT_NE(backtrace, std::string::npos);
    ASSERT_NE(memoryMap, std::string::npos);
    // The backtrace section runs from its heading to the memory map's heading and must hold a
    // frame that begins with "program(".
    EXPECT_NE(report.substr(backtrace, memoryMap - backtrace).find(program + "("), std::string::npos)
        << report;
    // In the memory map the binary appears as a path that ends its line.
    EXPECT_THAT(report.substr(memoryMap), HasSubstr("/" + program + "\n"));
}

TEST(CrashReport, ReplacesAnOlderReportAndMakesMissingFolders) {
    kol::testing::TemporaryFolder folder;
    const std::string older = folder.File("older.dmp");
    kol::testing::WriteFileText(older, "older report");
    // Mode 0644 before and 0600 after shows the older file was removed and made anew, not just
    // overwritten.
    chmod(older.c_str(), 0644);
    const std::string nested = folder.File("ProgramLog/Current/crash.dmp");

    ASSERT_EQ(CrashInChild(older), kHandlerExitCode);
    ASSERT_EQ(CrashInChild(nested), kHandlerExitCode);

    for (const std::string& path : {older, nested}) {
        EXPECT_EQ(GetMode(path), S_IFREG | 0600) << path;
        EXPECT_THAT(kol::testing::ReadFileText(path), StartsWith(kCrashReportTitle)) << path;
    }
    // Only the top folder made is checked, and it must be private to the user.
    EXPECT_EQ(GetMode(folder.File("ProgramLog")), S_IFDIR | 0700);
}

TEST(CrashReport, ASymbolicLinkAtThePathIsReplacedNotFollowed) {
    kol::testing::TemporaryFolder folder;
    const std::string target = folder.File("precious.txt");
    kol::testing::WriteFileText(target, "precious");
    chmod(target.c_str(), 0644);
    const std::string path = folder.File("crash.dmp");
    std::filesystem::create_symlink(target, path);

    ASSERT_EQ(CrashInChild(path), kHandlerExitCode);

    // The target keeps its content and mode, so nothing was written through the link.
    EXPECT_EQ(kol::testing::ReadFileText(target), "precious");
    EXPECT_EQ(GetMode(target), S_IFREG | 0644);
    EXPECT_EQ(GetMode(path), S_IFREG | 0600);
    EXPECT_THAT(kol::testing::ReadFileText(path), StartsWith(kCrashReportTitle));
}

TEST(CrashReport, AReportThatCannotBeWrittenEndsQuietly) {
    kol::testing::TemporaryFolder folder;
    const std::string blocker = folder.File("file");
    kol::testing::WriteFileText(blocker, "not a folder");

    // A regular file stands where a folder is needed, so the write fails. The handler still
    // reaches _exit, and the file is left untouched.
    EXPECT_EQ(CrashInChild(blocker + "/crash.dmp"), kHandlerExitCode);
    EXPECT_EQ(kol::testing::ReadFileText(blocker), "not a folder");
}

}  // namespace
}  // namespace host::system
