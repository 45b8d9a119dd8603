/*
 * Expands the brace spans of a text in place, left to right, asking the WildcardInfo for each
 * span.
 */
#include "engine/core/resources/WildcardInfo.h"

namespace kol {

void ExpandMacros(std::string& text, const WildcardInfo& info) {
    size_t open = text.find('{');
    while (open != std::string::npos) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) {
            return;
        }
        std::string replacement;
        if (info.Expand(text.substr(open, close + 1 - open), replacement)) {
            text.replace(open, close + 1 - open, replacement);
            // Resuming after the replacement keeps any braces it contains from being offered
            // again.
            open = text.find('{', open + replacement.size());
        } else {
            // For "{a{b}", the span "{a{b}" is offered first; if unanswered, "{b}" is offered
            // next.
            open = text.find('{', open + 1);
        }
    }
}

}  // namespace kol
