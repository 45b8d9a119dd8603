#pragma once

#include <string_view>

namespace kol {

inline constexpr size_t kMaxLanguageIdLength = 16;

// Whether a text can be a language id: 1 to kMaxLanguageIdLength ASCII
// letters, digits, "_" or "-". Language ids become parts of file names, so
// nothing else is accepted.
bool IsValidLanguageId(std::string_view id);

}  // namespace kol
