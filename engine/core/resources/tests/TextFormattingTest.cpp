/*
 * Checks the text formatting helpers: digit grouping, points and money, the game title with its
 * edition, macro expansion in game texts, and relative dates. Fixture tests write framework texts
 * into a LoaderDataFolder and select English on the shared ResourceLoader before formatting. When
 * a test rewrites its texts, it clears the loader's cache so the new table is read. Relative-date
 * tests also fix the C library's time zone and use a fake clock, so each case sets the clock
 * before it formats.
 */
#include "engine/core/resources/TextFormatting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/base/Hook.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TitleEditionInfo.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"

namespace kol {
namespace {

using testing::EnglishText;
using testing::LoaderDataFolder;

// The English framework texts of the loader's data.
class TextFormattingTest : public ::testing::Test {
protected:
    // Writes the table and then selects EN. Lookups need a selected language: without one, a
    // lookup throws "Text resource language is not selected.".
    void UseTexts(const std::string& elements) {
        data.WriteFrameworkTexts(elements);
        ResourceLoader::GetInstance()->SetLanguageId("EN");
    }

    LoaderDataFolder data;
};

// The cases cover zero, negatives, exact powers of a thousand, an empty divider and both int64
// limits. The minimum is a value whose negation would overflow int64.
TEST(NumberGroupsTest, GroupsOfThreeDigitsWithTheDivider) {
    struct Case {
        int64_t value;
        std::string divider;
        std::string expected;
    };
    const Case cases[] = {
        {0, " ", "0"},
        {-1, " ", "-1"},
        {999, " ", "999"},
        {1000, " ", "1 000"},
        {1000000, " ", "1 000 000"},
        {1234567, " ", "1 234 567"},
        {-1005, " ", "-1 005"},
        {1000000, ".", "1.000.000"},
        {1002003, "&", "1&002&003"},
        {12345, "", "12345"},
        {std::numeric_limits<int64_t>::max(), " ", "9 223 372 036 854 775 807"},
        {std::numeric_limits<int64_t>::min(), " ", "-9 223 372 036 854 775 808"},
        {std::numeric_limits<int64_t>::min() + 1, ",", "-9,223,372,036,854,775,807"},
    };
    for (const Case& c : cases) {
        // Streaming the input labels a failing case with the value that produced it.
        EXPECT_EQ(FormatNumberGroups(c.value, c.divider), c.expected) << c.value;
    }
}

TEST_F(TextFormattingTest, PointsAndMoneyUseTheirTextsOrTheDefaults) {
    // A table holding only an unrelated element makes every lookup miss, so these results are the
    // defaults: a space divider, and money as "$" before the grouped amount (2500 gives "$2 500").
    UseTexts("<Other><EN>x</EN></Other>");
    EXPECT_EQ(FormatPoints(1000000), "1 000 000");
    EXPECT_EQ(FormatPoints(-1), "-1");
    EXPECT_EQ(FormatMoney(2500), "$2 500");

    // Both {money} macros take the amount grouped with the new PointsDivider, so 2500 gives "2.500
    // EUR (2.500)".
    data.WriteFrameworkTexts(EnglishText("PointsDivider", ".") +
                             EnglishText("Money", "{money} EUR ({money})"));
    // Clearing the cache makes the loader read the rewritten table.
    ResourceLoader::GetInstance()->ClearCache();
    EXPECT_EQ(FormatPoints(1000000), "1.000.000");
    EXPECT_EQ(FormatMoney(2500), "2.500 EUR (2.500)");
}

// Answers the collector's-edition question with a fixed flag and installs itself as the title
// edition info through a ScopedHook member.
class Edition : public TitleEditionInfo {
public:
    explicit Edition(bool collectors) : collectors_(collectors) {}
    bool IsCollectorsEdition() const override { return collectors_; }

private:
    bool collectors_;
    // Declared after collectors_, so the flag is already set when the hook is given *this.
    ScopedHook<const TitleEditionInfo> installation_{GetTitleEditionInfoHook(), *this};
};

TEST_F(TextFormattingTest, GameTitleCarriesTheEditionWhereItsMacroStandsOrAtTheEnd) {
    struct Case {
        const char* label;
        std::string title;
        std::string separator;
        bool collectors;
        std::string expected;
    };
    // An empty separator writes no EditionSeparator element. In that case an appended edition uses
    // the default " - ". Each {edition} macro becomes separator plus edition text in a collector's
    // edition, and vanishes otherwise.
    const Case cases[] = {
        {"standard", "Ombrion", "", false, "Ombrion"},
        {"collectors appended with the default separator", "Ombrion", "", true,
         "Ombrion - Collector's Edition"},
        {"collectors in place of the macro", "Ombrion{edition}: Deluxe", "~", true,
         "Ombrion~Collector's Edition: Deluxe"},
        {"macro disappears in other editions", "Ombrion{edition}: Deluxe", "~", false, "Ombrion: Deluxe"},
        {"every macro is replaced", "{edition}Ombrion{edition}", "/", true,
         "/Collector's EditionOmbrion/Collector's Edition"},
    };
    for (const Case& c : cases) {
        std::string texts = EnglishText("GameTitle", c.title) +
                            EnglishText("Common/CollectorsEdition", "Collector's Edition");
        // Only a non-empty separator is written, which lets the first two cases reach the default.
        if (!c.separator.empty()) {
            texts += "<Common><EditionSeparator><EN>" + c.separator + "</EN></EditionSeparator></Common>";
        }
        data.WriteFrameworkTexts(texts);
        ResourceLoader::GetInstance()->SetLanguageId("EN");
        // The table is rewritten on every pass, so the cache is cleared before formatting.
        ResourceLoader::GetInstance()->ClearCache();
        // A fresh Edition for each case, destroyed at the end of the iteration.
        Edition edition(c.collectors);
        EXPECT_EQ(FormatGameTitle(), c.expected) << c.label;
    }
}

TEST_F(TextFormattingTest, MissingGameTitleShowsItsMarker) {
    UseTexts("<Other><EN>x</EN></Other>");
    // A missing id yields the id wrapped in question marks.
    EXPECT_EQ(FormatGameTitle(), "?GameTitle?");
}

TEST_F(TextFormattingTest, MacrosAreReplacedInOrderSoLaterOnesSeeEarlierResults) {
    // The title itself holds {br}. It only becomes a newline because {GameName} is expanded before
    // {br}.
    UseTexts(EnglishText("GameTitle", "Ombrion{br}Deluxe"));
    // {ResourceVersion} comes from this game data file, giving "r42".
    data.WriteGameData("res_version.txt", "42");

    // The three numbers are the game's major, minor and build. The text also shows that "<br>"
    // becomes a newline, "</br>" is dropped, and a macro may appear twice ({GameBuild} gives 22
    // both times).
    EXPECT_EQ(ExpandGameTextMacros("{GameName} {GameMajor}.{GameMinor}.{GameBuild} kol "
                                   "{FrameworkMajor}.{FrameworkMinor}.{FrameworkBuild} {SystemExtension} "
                                   "r{ResourceVersion}<br>a</br>b{br}c {GameBuild}",
                                   1, 0, 22),
              "Ombrion\nDeluxe 1.0.22 kol 3.1.3 PC r42\nab\nc 22");
}

TEST_F(TextFormattingTest, VersionMacrosNeedNoTextTables) {
    // Version macros take only the passed numbers, so no language is selected in this test.
    EXPECT_EQ(ExpandGameTextMacros("{GameMajor}.{GameMinor}.{GameBuild}", 1, 0, 22), "1.0.22");
    // {GameName} needs the title table, which fails without a selected language.
    EXPECT_EQ(testing::ThrownMessage([] { ExpandGameTextMacros("{GameName}", 1, 0, 22); }),
              "Text resource language is not selected.");
}

// Sets the time zone of the C library's local time while it lives.
class ScopedTimeZone {
public:
    // Sets TZ and then calls tzset, so that mktime and localtime follow the new zone.
    explicit ScopedTimeZone(const char* zone) {
        environment_.Set("TZ", zone);
        tzset();
    }
    // Restores the previous TZ and calls tzset again, so later tests see the original zone.
    ~ScopedTimeZone() {
        environment_.Restore();
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    testing::ScopedEnvironment environment_;
};

// Relative dates in a fixed zone three hours east of UTC, against a clock
// that stands at a chosen local time.
class RelativeDateTest : public TextFormattingTest {
protected:
    // Turns a wall-clock time in the current TZ into epoch seconds through mktime.
    static int64_t LocalTime(int year, int month, int day, int hour, int minute = 0, int second = 0) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // Daylight saving is off, matching the zone's fixed offset, so mktime shifts nothing.
        local.tm_isdst = 0;
        return static_cast<int64_t>(std::mktime(&local));
    }

    // As a member, the zone is set before any test body calls LocalTime.
    ScopedTimeZone zone{"XST-3"};
    testing::FakeClock clock;
};

// Only the March and December month names are given, the two months the cases print.
const std::string kDateTexts =
    "<Date><MomentsAgo><EN>moments ago</EN></MomentsAgo><MinutesAgo><EN>minutes ago</EN></MinutesAgo>"
    "<HourAgo><EN>an hour ago</EN></HourAgo><HoursAgo234><EN>hours ago (2-4)</EN></HoursAgo234>"
    "<HoursAgo><EN>hours ago</EN></HoursAgo><Today><EN>today</EN></Today>"
    "<Yesterday><EN>yesterday</EN></Yesterday><March><EN>Mar.</EN></March>"
    "<December><EN>Dec.</EN></December></Date>";

TEST_F(RelativeDateTest, EachBandHasItsText) {
    UseTexts(kDateTexts);
    const int64_t evening = LocalTime(2012, 3, 8, 22);
    const int64_t morning = LocalTime(2012, 3, 8, 10);
    const int64_t night = LocalTime(2012, 3, 8, 2);
    struct Case {
        const char* label;
        int64_t now;
        int64_t when;
        std::string expected;
    };
    // Traced against 22:00: 90 seconds, 5 minutes, and times in the future read as moments. 80
    // minutes gives one hour, and 4h20 gives 4 in the 2-4 text. Up to 12 hours uses the count; 13
    // hours back lands at 09:00 the same day and reads "today". From 10:00, 20 hours back is 14:00
    // the day before. From 02:00, 30 hours back is 20:00 on the 6th, so the date is written out.
    const Case cases[] = {
        {"90 seconds", evening, evening - 90, "moments ago"},
        {"just five minutes", evening, evening - 300, "moments ago"},
        {"in the future", evening, evening + 3600, "moments ago"},
        {"10 minutes", evening, evening - 600, "minutes ago"},
        {"80 minutes round to one hour", evening, evening - 80 * 60, "an hour ago"},
        {"3 hours", evening, evening - 3 * 3600, "3 hours ago (2-4)"},
        {"4 hours 20 minutes", evening, evening - 4 * 3600 - 20 * 60, "4 hours ago (2-4)"},
        {"7 hours", evening, evening - 7 * 3600, "7 hours ago"},
        {"12 hours", evening, evening - 12 * 3600, "12 hours ago"},
        {"13 hours on the same day", evening, evening - 13 * 3600, "today"},
        {"20 hours on the day before", morning, morning - 20 * 3600, "yesterday"},
        {"30 hours two days back", night, night - 30 * 3600, "Mar. 6, 2012"},
        {"3 days", evening, LocalTime(2012, 3, 5, 22), "Mar. 5, 2012"},
        {"new year's eve", LocalTime(2013, 1, 1, 10), LocalTime(2012, 12, 31, 18), "yesterday"},
        {"a year before", evening, LocalTime(2011, 12, 24, 12), "Dec. 24, 2011"},
    };
    for (const Case& c : cases) {
        // The fake clock supplies "now" for FormatRelativeDate.
        clock.calendarTime = c.now;
        EXPECT_EQ(FormatRelativeDate(c.when), c.expected) << c.label;
    }
}

TEST_F(RelativeDateTest, MissingTextsAndSettingsMoveTheBands) {
    UseTexts("<Date><HourAgo><EN>an hour ago</EN></HourAgo><HoursAgo><EN>hours ago</EN></HoursAgo></Date>");
    // The settings turn off the moments band and cap the hour band at 2 hours.
    data.WriteFrameworkSettings("<Date><UseMoments>0</UseMoments><UseHours>2</UseHours></Date>");
    const int64_t evening = LocalTime(2012, 3, 8, 22);
    clock.calendarTime = evening;

    // With moments off and no MinutesAgo text, 30 seconds falls into the one-hour text.
    EXPECT_EQ(FormatRelativeDate(evening - 30), "an hour ago");
    // HoursAgo234 is absent, so 2 hours uses HoursAgo with its count.
    EXPECT_EQ(FormatRelativeDate(evening - 2 * 3600), "2 hours ago");
    // No "Date/Today" and no month texts: the written date shows the marker.
    EXPECT_EQ(FormatRelativeDate(evening - 3 * 3600), "?Date/March? 8, 2012");
    // A date in another year uses the month-name path and shows the missing May marker.
    EXPECT_EQ(FormatRelativeDate(LocalTime(2011, 5, 1, 12)), "?Date/May? 1, 2011");
}

}  // namespace
}  // namespace kol
