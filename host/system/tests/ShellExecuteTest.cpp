/*
 * Tests how ShellExecute screens its input and uses xdg-open. A StubPrograms object provides an
 * xdg-open stub with a chosen exit code and records the arguments of each run, so each test can
 * check both the result code and exactly what was run. Web addresses and existing folders are
 * passed through unchanged as a single argument. Everything else must fail with
 * kShellExecuteFailed, cause no run and write one warning to the log.
 */
#include "host/system/ShellExecute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "host/system/testing/StubPrograms.h"

namespace host::system {
namespace {

using Runs = std::vector<std::vector<std::string>>;

TEST(ShellExecute, OpensAWebAddressWithXdgOpen) {
    testing::StubPrograms stubs;
    stubs.Add("xdg-open", 0);

    // The second call shows that the scheme is matched regardless of case; both addresses reach
    // xdg-open unchanged, one argument per run.
    EXPECT_EQ(ShellExecute(kVerbOpen, "https://example.org/exit?from=game&v=1"), kShellExecuteSucceeded);
    EXPECT_EQ(ShellExecute(kVerbOpen, "HTTP://example.org"), kShellExecuteSucceeded);

    EXPECT_EQ(stubs.GetRuns("xdg-open"),
              (Runs{{"https://example.org/exit?from=game&v=1"}, {"HTTP://example.org"}}));
}

TEST(ShellExecute, MapsTheExitOfXdgOpenToResultCodes) {
    const struct {
        int exitCode;
        int result;
    } cases[] = {
        {0, kShellExecuteSucceeded}, {1, kShellExecuteFailed}, {2, SE_ERR_FNF},
        {3, SE_ERR_NOASSOC},         {4, kShellExecuteFailed}, {9, kShellExecuteFailed},
    };
    for (const auto& c : cases) {
        // A fresh StubPrograms per case keeps the runs and exit code of the previous case from
        // carrying over.
        testing::StubPrograms stubs;
        stubs.Add("xdg-open", c.exitCode);
        EXPECT_EQ(ShellExecute(kVerbOpen, "http://example.org"), c.result) << "exit code " << c.exitCode;
    }
}

TEST(ShellExecute, WithoutXdgOpenNoProgramIsAssociated) {
    // Nothing is added, so no xdg-open can be found; this reads as no associated program rather
    // than as a plain failure.
    testing::StubPrograms emptyPath;
    EXPECT_EQ(ShellExecute(kVerbOpen, "http://example.org"), SE_ERR_NOASSOC);
}

TEST(ShellExecute, ExploresAnExistingFolder) {
    testing::StubPrograms stubs;
    stubs.Add("xdg-open", 0);
    kol::testing::TemporaryFolder folder;

    EXPECT_EQ(ShellExecute(kVerbExplore, folder.Path().string()), kShellExecuteSucceeded);
    EXPECT_EQ(stubs.GetRuns("xdg-open"), Runs{{folder.Path().string()}});
}

TEST(ShellExecute, RefusesEverythingButWebAddressesAndExistingFoldersAndLogsIt) {
    testing::StubPrograms stubs;
    stubs.Add("xdg-open", 0);
    kol::testing::TemporaryFolder folder;
    const std::string file = folder.File("notes.txt");
    kol::testing::CapturingLogBackend log;

    const struct {
        std::string_view verb;
        std::string text;
    } refused[] = {
        {kVerbOpen, "file:///bin/sh"},
        {kVerbOpen, "javascript:alert(1)"},
        {kVerbOpen, "-x"},
        {kVerbOpen, "--help"},
        {kVerbOpen, "/bin/sh"},
        {kVerbOpen, "sh"},
        {kVerbOpen, "mailto:a@example.org"},
        {kVerbOpen, "https://"},
        {kVerbOpen, "http:///etc/passwd"},
        {kVerbOpen, "http:example.org"},
        {kVerbOpen, "https://example.org/a b"},
        {kVerbOpen, "https://example.org/\n--help"},
        {kVerbOpen, "https://example.org/\x7F"},
        {kVerbOpen, "https://ex\xC3\xA4mple.org"},
        {kVerbOpen, ""},
        {kVerbExplore, folder.Path().string() + "/missing"},
        {kVerbExplore, file},
        {kVerbExplore, "-x"},
        {kVerbExplore, "https://example.org"},
        {kVerbExplore, ""},
        {"print", "https://example.org"},
        {"edit", folder.Path().string()},
    };
    for (const auto& c : refused) {
        // The streamed verb and text name the failing case in the test output.
        EXPECT_EQ(ShellExecute(c.verb, c.text), kShellExecuteFailed) << c.verb << " " << c.text;
    }

    // No refused case may run xdg-open, and each logs exactly one entry, so the log holds 22
    // entries in case order.
    EXPECT_EQ(stubs.GetRuns("xdg-open"), Runs{});
    ASSERT_EQ(log.Entries().size(), std::size(refused));
    EXPECT_EQ(log.Entries()[0].severity, kol::LogSeverityWarning);
    EXPECT_EQ(log.Entries()[0].message,
              "Refused to open \"file:///bin/sh\": only web addresses and existing folders are opened.");
    // Entry 11 is the address containing a newline; the log shows it as "?", so the text cannot
    // split the log line.
    EXPECT_EQ(log.Entries()[11].message,
              "Refused to open \"https://example.org/?--help\": only web addresses and existing folders are "
              "opened.");
}

}  // namespace
}  // namespace host::system
