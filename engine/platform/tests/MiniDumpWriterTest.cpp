/*
 * Installs the minidump writer and writes a crash report through the crash report writer hook for
 * SIGBUS. The test expects the file to exist, to be readable and writable by its owner only, and
 * to start with a text header that names the signal.
 */
#include "engine/platform/MiniDumpWriter.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"

namespace kol {
namespace {

TEST(MiniDumpWriter, OnceInstalledTheGuardsHaveTheCrashReportWritten) {
    testing::TemporaryFolder folder;
    const std::string path = folder.File("Current/crash.dmp");
    EXPECT_FALSE(GetCrashReportWriterHook().IsInstalled());

    InstallMiniDumpWriter();
    // Only the signal number is given; the other two fields of the crash information are null.
    GetCrashReportWriterHook().Get().WriteMiniDump(path.c_str(), {SIGBUS, nullptr, nullptr});

    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // Only the permission bits are compared: owner read and write, nothing for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_THAT(testing::ReadFileText(path),
                ::testing::StartsWith("KOL1 crash report: the process was stopped by a fatal signal.\n"
                                      "Signal: 7 SIGBUS\nProcess: "));
}

}  // namespace
}  // namespace kol
