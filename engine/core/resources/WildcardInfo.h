#pragma once

#include <string>

namespace kol {

// Answers the brace spans of a text ("{lng}", "{os}", ...) for ExpandMacros.
class WildcardInfo {
public:
    virtual ~WildcardInfo() = default;
    // The replacement of one span, braces included; false leaves it alone.
    virtual bool Expand(const std::string& wildcard, std::string& out) const = 0;
};

// Offers every span from a "{" to the next "}" to the information and replaces
// each one it answers. The scan goes on after a replacement, or one character
// after an unanswered "{"; it ends at a "{" without a "}".
void ExpandMacros(std::string& text, const WildcardInfo& info);

}  // namespace kol
