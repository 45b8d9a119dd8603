/*
 * Builds display texts for numbers, money, the game title, version macros and relative dates. Each
 * piece of wording comes from GetText, and FindText and GetTextOr turn its found flag into a
 * choice between the text and a fixed fallback. Relative dates combine the clock's calendar time,
 * local calendar fields from localtime_r and thresholds read from the "framework/Date" settings.
 */
#include "engine/core/resources/TextFormatting.h"

#include <array>
#include <cmath>
#include <ctime>
#include <functional>
#include <iomanip>
#include <sstream>

#include "engine/core/base/Clock.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/TextResources.h"
#include "engine/core/resources/TitleEditionInfo.h"

namespace kol {

namespace {

constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

// Recursion emits the highest group first; only later groups are zero-padded to three digits. For
// 1234567 and " ": 1234 recurses to 1, giving "1", then " 234", then " 567".
void AppendNumberGroups(std::string& out, uint64_t magnitude, const std::string& divider) {
    if (magnitude < 1000) {
        out += std::to_string(magnitude);
        return;
    }
    AppendNumberGroups(out, magnitude / 1000, divider);
    std::ostringstream group;
    group << divider << std::setw(3) << std::setfill('0') << magnitude % 1000;
    out += group.str();
}

// The text of the id when it exists.
bool FindText(const std::string& id, std::string& out) {
    bool found = false;
    std::string text = GetText(id, &found);
    if (found) {
        out = std::move(text);
    }
    return found;
}

std::string GetTextOr(const std::string& id, const std::string& fallback) {
    std::string text;
    return FindText(id, text) ? text : fallback;
}

// Replaces the macro only when the text holds it, so a value that is costly
// or may fail (the title needs the text tables) is made only when needed.
void ReplaceMacro(std::string& text, std::string_view macro, const std::function<std::string()>& value) {
    if (text.find(macro) != std::string::npos) {
        ReplaceAll(text, macro, value());
    }
}

std::tm ToLocalTime(int64_t time) {
    const auto value = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&value, &local);
    return local;
}

bool IsYesterday(const std::tm& when, const std::tm& now) {
    // tm_yday counts from 0. The day before the first day of the year is December 31, recognised
    // by its month day alone, because its tm_yday is 364 or 365 depending on leap years.
    return when.tm_yday + 1 == now.tm_yday || (now.tm_yday == 0 && when.tm_mday == 31);
}

std::string FormatWrittenDate(const std::tm& when) {
    std::ostringstream text;
    // tm_mon (0 to 11) picks the month key, such as "Date/March"; tm_year counts from 1900.
    text << GetText(std::string("Date/") + kMonthNames[when.tm_mon]) << " " << when.tm_mday << ", "
         << when.tm_year + 1900;
    return text.str();
}

}  // namespace

std::string FormatNumberGroups(int64_t value, const std::string& divider) {
    std::string result;
    // The magnitude is taken in unsigned arithmetic, where the most negative
    // value has one too.
    auto magnitude = static_cast<uint64_t>(value);
    if (value < 0) {
        result = "-";
        // Unsigned negation wraps modulo 2^64. For -1005 the cast gives 2^64 - 1005 and the
        // negation gives 1005. For the most negative value both give 2^63, which is its true
        // magnitude.
        magnitude = 0 - magnitude;
    }
    AppendNumberGroups(result, magnitude, divider);
    return result;
}

std::string FormatPoints(int64_t value) {
    return FormatNumberGroups(value, GetTextOr("PointsDivider", " "));
}

std::string FormatMoney(int64_t value) {
    std::string text = GetTextOr("Money", "${money}");
    // With the default text and 1500, the result is "$1 500".
    ReplaceAll(text, "{money}", FormatPoints(value));
    return text;
}

std::string FormatGameTitle() {
    std::string title = GetText("GameTitle");
    const std::string separator = GetTextOr("Common/EditionSeparator", " - ");
    std::string edition;
    if (GetTitleEditionInfo().IsCollectorsEdition()) {
        edition = separator + GetText("Common/CollectorsEdition");
    }
    // A title of "Game{edition}" in a collector's edition with the default separator gives "Game -
    // " followed by the edition text; without the edition, the macro just vanishes.
    if (title.find("{edition}") != std::string::npos) {
        ReplaceAll(title, "{edition}", edition);
    } else {
        title += edition;
    }
    return title;
}

std::string ExpandGameTextMacros(const std::string& text, int gameMajor, int gameMinor, int gameBuild) {
    std::string result = text;
    ReplaceMacro(result, "{GameName}", [] { return FormatGameTitle(); });
    ReplaceAll(result, "{GameMajor}", std::to_string(gameMajor));
    ReplaceAll(result, "{GameMinor}", std::to_string(gameMinor));
    ReplaceAll(result, "{GameBuild}", std::to_string(gameBuild));
    ReplaceAll(result, "{FrameworkMajor}", std::to_string(kFrameworkMajor));
    ReplaceAll(result, "{FrameworkMinor}", std::to_string(kFrameworkMinor));
    ReplaceAll(result, "{FrameworkBuild}", std::to_string(kFrameworkBuild));
    ReplaceAll(result, "{SystemExtension}", "PC");
    // The cast to uint32_t prints a negative version as its unsigned value: -1 gives "4294967295".
    ReplaceMacro(result, "{ResourceVersion}", [] {
        const int version = ResourceLoader::GetInstance()->GetResourceRepository()->GetResourceVersion();
        return std::to_string(static_cast<uint32_t>(version));
    });
    ReplaceAll(result, "<br>", "\n");
    ReplaceAll(result, "</br>", "");
    ReplaceAll(result, "{br}", "\n");
    return result;
}

std::string FormatRelativeDate(int64_t when) {
    const int64_t now = GetClock().GetCalendarTime();
    const std::tm whenLocal = ToLocalTime(when);
    const std::tm nowLocal = ToLocalTime(now);
    // Taken in floating point, where no time value overflows.
    const auto diff = static_cast<float>(static_cast<double>(now) - static_cast<double>(when));
    const RefCounterPtr<SettingsNode> settings = GetSettings("framework/Date");

    std::string text;
    // The thresholds are in minutes and are scaled to seconds: the default 5 allows up to 300 s. A
    // missing text falls through to the next tier instead of returning.
    if (settings->GetFloat("UseMoments", 5.0f) * 60.0f >= diff && FindText("Date/MomentsAgo", text)) {
        return text;
    }
    if (settings->GetFloat("UseMinutes", 45.0f) * 60.0f >= diff && FindText("Date/MinutesAgo", text)) {
        return text;
    }
    // Rounds to the nearest hour: 5400 s gives 1.5 + 0.5, floored to 2.
    const float hours = std::floor(diff / 3600.0f + 0.5f);
    if (settings->GetFloat("UseHours", 12.0f) >= hours) {
        // hours can be 0 here when a minute-tier text is missing; it is treated as one hour.
        if (hours <= 1.0f && FindText("Date/HourAgo", text)) {
            return text;
        }
        // Two to four hours use their own text, prefixed by the number, as in "3 " followed by the
        // text.
        if (hours <= 4.0f && FindText("Date/HoursAgo234", text)) {
            return FloatToString(hours) + " " + text;
        }
        if (FindText("Date/HoursAgo", text)) {
            return FloatToString(hours) + " " + text;
        }
    }
    // Within 48 hours, the local day of the year decides between today and yesterday. For example,
    // 30 hours ago late on the previous day gives the yesterday text.
    if (hours < 48.0f) {
        if (whenLocal.tm_yday == nowLocal.tm_yday) {
            if (FindText("Date/Today", text)) {
                return text;
            }
        } else if (IsYesterday(whenLocal, nowLocal) && FindText("Date/Yesterday", text)) {
            return text;
        }
    }
    // Reached for older times and whenever the chosen tier's text is missing.
    return FormatWrittenDate(whenLocal);
}

}  // namespace kol
