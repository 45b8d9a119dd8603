#pragma once

#include <string>

namespace kol {

// Text typed by a player (a profile name), made safe to put into a text that
// is laid out with markup: braces become parentheses, so that no placeholder
// such as "{br}" or "{PlayerName}" and no colour tag comes from it.
inline std::string MakePlainText(std::string text) {
    for (char& character : text) {
        if (character == '{') {
            character = '(';
        } else if (character == '}') {
            character = ')';
        }
    }
    return text;
}

}  // namespace kol
