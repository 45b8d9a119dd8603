/*
 * Tests for ParseKolpackCommandLine. Each case goes through Parse, which gathers the success flag,
 * the parsed command line and the error text. The checks cover the defaults, where options may
 * appear, the number formats accepted, and the exact message of each wrong command line.
 */
#include "tools/kolpack/KolpackCommandLine.h"

#include <gtest/gtest.h>

namespace kol::impl {
namespace {

// Keeps all three outputs of one parse together, so one case is one value.
struct Parsed {
    bool ok = false;
    KolpackCommandLine commandLine;
    std::string error;
};

Parsed Parse(const std::vector<std::string>& arguments) {
    Parsed parsed;
    parsed.ok = ParseKolpackCommandLine(arguments, parsed.commandLine, parsed.error);
    return parsed;
}

TEST(KolpackCommandLine, OptionsAndDefaults) {
    // Defaults: format version 2, resource version 0, storage by type, and a parameter taken from
    // "gfx.pak" alone, without the "out/" folder.
    const Parsed defaults = Parse({"data/gfx", "out/gfx.pak"});
    ASSERT_TRUE(defaults.ok) << defaults.error;
    EXPECT_EQ(defaults.commandLine.folder, "data/gfx");
    EXPECT_EQ(defaults.commandLine.packagePath, "out/gfx.pak");
    EXPECT_EQ(defaults.commandLine.options.formatVersion, 2);
    EXPECT_EQ(defaults.commandLine.options.resourceVersion, 0u);
    EXPECT_EQ(defaults.commandLine.options.parameter, DataPackageBuilder::MakeDefaultParameter("gfx.pak"));
    EXPECT_EQ(defaults.commandLine.options.storage, RecordStorage::ByType);

    // Options may come before, between and after the two positional arguments. "0x2A" is read as
    // hexadecimal (42), and 4294967295 is the largest value accepted.
    const Parsed all = Parse({"--format-version", "2", "data", "--resource-version", "0x2A", "--parameter",
                              "4294967295", "--compress", "data.pak"});
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_EQ(all.commandLine.folder, "data");
    EXPECT_EQ(all.commandLine.packagePath, "data.pak");
    EXPECT_EQ(all.commandLine.options.resourceVersion, 42u);
    EXPECT_EQ(all.commandLine.options.parameter, 0xFFFFFFFFu);
    EXPECT_EQ(all.commandLine.options.storage, RecordStorage::Compressed);

    // --store goes with format version 0 and with any folder and package names.
    const Parsed stored = Parse({"--store", "--format-version", "0", "a", "b"});
    ASSERT_TRUE(stored.ok) << stored.error;
    EXPECT_EQ(stored.commandLine.options.formatVersion, 0);
    EXPECT_EQ(stored.commandLine.options.storage, RecordStorage::Stored);
}

TEST(KolpackCommandLine, WrongCommandLines) {
    // The cases cover the wrong argument counts, an unknown option, and both storage options
    // together. A format version of 3 is in range but refused; 4294967298 gets the range message
    // because it is over 32 bits. Also refused: a negative value, "0x" with no digits, trailing
    // letters, a leading space, a value missing at the end, and a resource version with format 1.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{}, "Name one folder and one package file."},
        {{"a"}, "Name one folder and one package file."},
        {{"a", "b", "c"}, "Name one folder and one package file."},
        {{"--fast", "a", "b"}, "Unknown option --fast."},
        {{"--store", "--compress", "a", "b"}, "Choose one of --store and --compress."},
        {{"--format-version", "3", "a", "b"}, "The format version is 0, 1 or 2."},
        {{"--format-version", "4294967298", "a", "b"},
         "--format-version needs a number from 0 to 4294967295."},
        {{"--parameter", "-1", "a", "b"}, "--parameter needs a number from 0 to 4294967295."},
        {{"--parameter", "0x", "a", "b"}, "--parameter needs a number from 0 to 4294967295."},
        {{"--parameter", "12ab", "a", "b"}, "--parameter needs a number from 0 to 4294967295."},
        {{"--parameter", " 1", "a", "b"}, "--parameter needs a number from 0 to 4294967295."},
        {{"a", "b", "--parameter"}, "--parameter needs a number."},
        {{"--format-version", "1", "--resource-version", "5", "a", "b"},
         "Only format version 2 has a resource version."},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.arguments);
        // The expected message is streamed as context, so a failure shows which case it was.
        EXPECT_FALSE(parsed.ok) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

}  // namespace
}  // namespace kol::impl
