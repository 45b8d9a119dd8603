/*
 * Runs the built kolpack program as a separate process, through RunKolpack, and checks the exit
 * code and the package it writes. The package is opened with the engine's DataPackageReader, the
 * way the game would open it. One test covers a successful build, and one covers the exit codes 2
 * and 1 for a bad command line and a failed build.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/DataPackageReader.h"
#include "tools/kolpack/DataPackageBuilder.h"

namespace kol::impl {
namespace {

// Runs the built kolpack program and returns its exit code; its output goes
// to the test's log.
int RunKolpack(std::vector<std::string> arguments) {
    // The program path goes first, in argv[0]'s place, so the arguments reach kolpack as typed.
    arguments.insert(arguments.begin(), KOLPACK_PROGRAM);
    return testing::RunProgram(arguments);
}

TEST(KolpackProgram, PacksAFolderTheEngineReads) {
    testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder.File("xml/levels"));
    testing::WriteFileText(folder.File("xml/levels/Level_001.xml"), "<Level/>");
    testing::WriteFileText(folder.File("xml/project.xml"), "<project/>");

    // Only the resource version is given, so the package uses format version 2 and the default
    // parameter.
    ASSERT_EQ(RunKolpack({"--resource-version", "3", folder.File("xml"), folder.File("xml.pak")}), 0);
    const RefCounterPtr<DataPackageReader> package = MakeRef<DataPackageReader>(folder.File("xml.pak"));
    EXPECT_EQ(package->GetResourceVersion(), 3u);
    // The parameter must match the one MakeDefaultParameter derives from "xml.pak".
    EXPECT_EQ(package->GetParameter(), DataPackageBuilder::MakeDefaultParameter("xml.pak"));
    RefCounterPtr<InputStream> level;
    // The file levels/Level_001.xml is found under the lower-case name, without its ".xml".
    ASSERT_TRUE(package->OpenRecord("levels/level_001", level));
    std::string text;
    ReadStreamToString(text, *level, level->GetSize());
    EXPECT_EQ(text, "<Level/>");
}

TEST(KolpackProgram, ExitCodesTellFailuresApart) {
    testing::TemporaryFolder folder;
    // An unknown option gives 2 and a missing folder gives 1. Neither run leaves a package behind.
    EXPECT_EQ(RunKolpack({"--nonsense", folder.Path(), folder.File("a.pak")}), 2);
    EXPECT_EQ(RunKolpack({folder.File("missing"), folder.File("a.pak")}), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.pak")));
}

}  // namespace
}  // namespace kol::impl
