/*
 * Escapes the five reserved characters one by one and copies every other byte unchanged, so a name
 * can go into an XML attribute; "a&b" becomes "a&amp;b".
 */
#include "tools/kolart/ArtSprite.h"

namespace kol::impl {

std::string EscapeXml(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace kol::impl
