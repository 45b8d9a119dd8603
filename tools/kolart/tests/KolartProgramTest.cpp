/*
 * Runs the built kolart executable, found at KOLART_PROGRAM, as a separate process and checks what
 * it writes and how it exits. The full art set is built twice into separate folders. Every file
 * the manifest promises must exist, and both trees, including the contact sheets, must match byte
 * for byte. A second test maps usage errors to exit code 2, and build or check failures to 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"

namespace kol::impl {
namespace {

// Runs the built kolart program and returns its exit code.
int RunKolart(std::vector<std::string> arguments) {
    // The program path goes first, as the command's name.
    arguments.insert(arguments.begin(), KOLART_PROGRAM);
    return testing::RunProgram(arguments);
}

int BuildArtSet(const std::string& output, const std::string& sheet) {
    // The options come before the two positional folders: recipes first, then output.
    return RunKolart({"--font-folder", KOL_FONT_FOLDER, "--contact-sheet", sheet, KOL_ART_RECIPES, output});
}

// Every file below a folder by its relative path, with its bytes.
std::map<std::string, std::string> ReadTree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Keys are paths relative to the root, so two trees built in different folders compare
            // by the same names.
            files[std::filesystem::relative(entry.path(), folder).string()] =
                testing::ReadFileText(entry.path().string());
        }
    }
    return files;
}

// The files the recipe list promises: one picture per single image, a page and its description per atlas.
std::vector<std::string> PromisedFiles() {
    const std::string list = testing::ReadFileText(std::string(KOL_ART_RECIPES) + "/art.xml");
    // Group 1 is the element kind and group 3 the Name or Folder value. Because [^>]* is greedy,
    // the last such attribute in the tag is used. Entry elements are not matched.
    const std::regex entry(R"re(<(Image|Atlas)\s[^>]*(Name|Folder)="([^"]+)")re");
    std::vector<std::string> files;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[3];
        files.push_back("gfx/desktop/" + name + ".png");
        if ((*it)[1] == "Atlas") {
            files.push_back("gfx/desktop/" + name + "_atlas.xml");
        }
    }
    return files;
}

TEST(KolartProgram, TwoRunsWriteTheSameBytes) {
    testing::TemporaryFolder folder;
    ASSERT_EQ(BuildArtSet(folder.File("first"), folder.File("first.png")), 0);
    ASSERT_EQ(BuildArtSet(folder.File("second"), folder.File("second.png")), 0);

    const std::map<std::string, std::string> first = ReadTree(folder.File("first"));
    const std::map<std::string, std::string> second = ReadTree(folder.File("second"));
    const std::vector<std::string> promised = PromisedFiles();
    // More than ten promised files guards against the pattern matching almost nothing.
    ASSERT_GT(promised.size(), 10u);
    for (const std::string& name : promised) {
        EXPECT_TRUE(first.contains(name)) << name << " was not written";
    }
    // Each file of the first tree must exist unchanged in the second. The size check after the
    // loop then rules out extra files in the second tree.
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(second.contains(name)) << name;
        EXPECT_TRUE(second.at(name) == bytes) << name << " differs";
    }
    EXPECT_EQ(first.size(), second.size());
    EXPECT_TRUE(testing::ReadFileText(folder.File("first.png")) ==
                testing::ReadFileText(folder.File("second.png")));
}

TEST(KolartProgram, ExitCodesTellFailuresApart) {
    testing::TemporaryFolder folder;
    // Exit code 2 means bad usage: an unknown option, or a single folder. A recipe folder that
    // does not exist gives 1.
    EXPECT_EQ(RunKolart({"--nonsense", folder.File("a"), folder.File("b")}), 2);
    EXPECT_EQ(RunKolart({folder.File("only one folder")}), 2);
    EXPECT_EQ(RunKolart({folder.File("no recipes"), folder.File("out")}), 1);

    std::filesystem::create_directories(folder.File("broken/gfx/desktop"));
    testing::WriteFileText(folder.File("broken/gfx/desktop/a_atlas.xml"), "<TextureAtlas/>");
    // With --check, an atlas description whose page a.png is absent gives 1. Once it is removed,
    // the empty tree passes with 0.
    EXPECT_EQ(RunKolart({"--check", folder.File("broken")}), 1) << "the page a.png is missing";
    std::filesystem::remove(folder.File("broken/gfx/desktop/a_atlas.xml"));
    EXPECT_EQ(RunKolart({"--check", folder.File("broken")}), 0);
}

}  // namespace
}  // namespace kol::impl
