/*
 * Checks that a text is a non-empty, bounded run of ASCII letters, digits, underscores and
 * hyphens.
 */
#include "engine/core/resources/LanguageId.h"

#include <algorithm>

namespace kol {

namespace {

bool IsLanguageIdCharacter(char c) {
    // Explicit character ranges keep the test independent of the C locale, unlike isalnum.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

bool IsValidLanguageId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxLanguageIdLength && std::ranges::all_of(id, IsLanguageIdCharacter);
}

}  // namespace kol
