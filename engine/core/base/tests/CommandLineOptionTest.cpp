/*
 * Tests how ParseCommandLine hands arguments to the options and free argument slots registered in
 * a CommandLineOptionList. Switches match after '/' or '-' in any letter case, and value options
 * split at the first ':' or '='. Each argument goes to the first matching option not yet taken,
 * otherwise to the next free slot, and destroyed entries leave the list.
 */
#include "engine/core/base/CommandLineOption.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kol {
namespace {

// Parses the arguments as given after a program path.
void Parse(CommandLineOptionList& list, std::vector<const char*> arguments) {
    // The parser gets a program path first, which no option or slot takes, as the empty-argument
    // test shows.
    arguments.insert(arguments.begin(), "/usr/games/ombrion");
    ParseCommandLine(arguments.data(), list, static_cast<int>(arguments.size()));
}

struct SwitchCase {
    const char* argument;
    bool present;
};

TEST(CommandLineOption, SwitchWithoutValueTable) {
    // Only one leading '/' or '-' followed by exactly the name counts; a doubled dash, a value
    // part, extra or missing letters, an empty string and a backslash all leave the switch absent.
    const SwitchCase cases[] = {
        {"/debug", true},   {"-debug", true}, {"/DEBUG", true},    {"-Debug", true},   {"/dEbUg", true},
        {"--debug", false}, {"debug", false}, {"/debug=1", false}, {"-debug:", false}, {"/debugx", false},
        {"/debu", false},   {"", false},      {"/", false},        {"\\debug", false},
    };
    for (const SwitchCase& test : cases) {
        SCOPED_TRACE(test.argument);
        CommandLineOptionList list;
        CommandLineOption debug(list, "debug");
        Parse(list, {test.argument});
        EXPECT_EQ(debug.IsPresent(), test.present);
        // A switch never reports a value, present or not.
        EXPECT_EQ(debug.GetValue(), "");
    }
}

struct ValueCase {
    const char* argument;
    bool present;
    const char* value;
};

TEST(CommandLineOption, OptionWithValueTable) {
    // Only the first separator splits, so "/o:a=b" yields "a=b" and "-o::" yields ":"; without a
    // separator "/o" does not count.
    const ValueCase cases[] = {
        {"/o:a=b", true, "a=b"}, {"-o=x", true, "x"},  {"/O:Mixed", true, "Mixed"},
        {"/o=", true, ""},       {"-o::", true, ":"},  {"/o", false, ""},
        {"o=x", false, ""},      {"/oo=x", false, ""}, {"/=x", false, ""},
    };
    for (const ValueCase& test : cases) {
        SCOPED_TRACE(test.argument);
        CommandLineOptionList list;
        CommandLineOption option(list, "o", true);
        Parse(list, {test.argument});
        EXPECT_EQ(option.IsPresent(), test.present);
        EXPECT_EQ(option.GetValue(), test.value);
    }
}

TEST(CommandLineOption, EachArgumentGoesToTheFirstOptionThatTakesItThenToFreeSlots) {
    CommandLineOptionList list;
    CommandLineOption debug(list, "debug");
    CommandLineOption lowPerformance(list, "lowperformance");
    CommandLineOption level(list, "level", true);
    CommandLineArgument first(list);
    CommandLineArgument second(list);

    // "/level=4" and "extra" find level taken and both slots filled; the test does not check them.
    Parse(list, {"-lowperformance", "save.xml", "/level:3", "/debug", "-DEBUG", "/level=4", "extra"});

    EXPECT_TRUE(debug.IsPresent());
    EXPECT_TRUE(lowPerformance.IsPresent());
    EXPECT_EQ(level.GetValue(), "3");
    EXPECT_EQ(first.GetText(), "save.xml");
    // The repeated switch was not taken again; it filled the next free slot.
    EXPECT_EQ(second.GetText(), "-DEBUG");
}

TEST(CommandLineOption, NoArgumentsLeaveEverythingUnset) {
    CommandLineOptionList list;
    CommandLineOption debug(list, "debug");
    CommandLineArgument slot(list);

    Parse(list, {});
    // A null array with a count of zero is accepted as well.
    ParseCommandLine(nullptr, list, 0);

    EXPECT_FALSE(debug.IsPresent());
    EXPECT_FALSE(slot.IsFilled());
}

TEST(CommandLineOption, DestroyedEntriesAreNoLongerOffered) {
    CommandLineOptionList list;
    auto gone = std::make_unique<CommandLineOption>(list, "debug");
    auto goneSlot = std::make_unique<CommandLineArgument>(list);
    CommandLineOption debug(list, "debug");
    CommandLineArgument slot(list);
    // Both removed entries were registered first, so they would have taken "/debug" and "file" had
    // they stayed in the list.
    gone.reset();
    goneSlot.reset();

    Parse(list, {"/debug", "file"});

    EXPECT_TRUE(debug.IsPresent());
    EXPECT_EQ(slot.GetText(), "file");
}

}  // namespace
}  // namespace kol
