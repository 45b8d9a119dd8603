#pragma once

#include <cstdint>
#include <string>

namespace kol {

// Display texts of numbers, the game's title and dates in the current
// language. Every word comes from the "framework" texts (GetText); where a
// text is missing, the fixed default named below is used.

// The value with the divider between groups of three digits: 1234567 and " "
// give "1 234 567", -1005 gives "-1 005".
std::string FormatNumberGroups(int64_t value, const std::string& divider);
// Grouped with the text "PointsDivider", else " ".
std::string FormatPoints(int64_t value);
// The text "Money", else "${money}", with every "{money}" replaced by the
// points text of the value.
std::string FormatMoney(int64_t value);

// The text "GameTitle" with the edition part in place of every "{edition}",
// or appended when there is none. The edition part is empty except in the
// collector's edition, where it is the text "Common/EditionSeparator" (else
// " - ") followed by "Common/CollectorsEdition".
std::string FormatGameTitle();

// The engine's own version, 3.1.3.
inline constexpr int kFrameworkMajor = 3;
inline constexpr int kFrameworkMinor = 1;
inline constexpr int kFrameworkBuild = 3;

// Replaces, in this order, "{GameName}" (the game title), "{GameMajor}",
// "{GameMinor}", "{GameBuild}", "{FrameworkMajor}", "{FrameworkMinor}",
// "{FrameworkBuild}", "{SystemExtension}", "{ResourceVersion}" (of the
// resource loader's repository), "<br>" and "{br}" (a line feed) and "</br>"
// (nothing). Later replacements see the results of earlier ones.
std::string ExpandGameTextMacros(const std::string& text, int gameMajor, int gameMinor, int gameBuild);

// How long ago a time (seconds since 1970) was, in the local calendar,
// measured against the clock's calendar time (GetClock): a few moments,
// minutes or hours ago, today, yesterday, or the written date ("<month text>
// 5, 2012"). The limits come from the settings "framework/Date".
std::string FormatRelativeDate(int64_t when);

}  // namespace kol
