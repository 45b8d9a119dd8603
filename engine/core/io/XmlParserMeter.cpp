#include "engine/core/io/XmlParserMeter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

namespace kol::impl {

namespace {

// The steps below are the parser's, one for one. Each takes the position of
// the text and gives the position after what it read, or null where the
// parser fails; a position on a zero byte is the end of the text.

unsigned char Byte(const char* p) {
    return static_cast<unsigned char>(*p);
}

bool IsWhiteSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\n' || c == '\r';
}

// Bytes from 127 on count as letters.
bool IsAlpha(unsigned char c) {
    return c >= 127 || std::isalpha(c) != 0;
}

bool IsAlphaNum(unsigned char c) {
    return c >= 127 || std::isalnum(c) != 0;
}

// The bytes the parser takes for the character that starts with this byte,
// whatever the bytes after it are.
int CharLength(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) {
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        return 3;
    }
    return c >= 0xF0 && c <= 0xF4 ? 4 : 1;
}

// The byte order mark and the two non-characters U+FFFE and U+FFFF.
bool IsZeroWidthMark(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && u[2] == 0xBE) ||
                            (u[1] == 0xBF && u[2] == 0xBF));
}

const char* SkipWhiteSpace(const char* p) {
    if (p == nullptr || *p == 0) {
        return nullptr;
    }
    while (*p != 0) {
        if (IsZeroWidthMark(p)) {
            p += 3;
        } else if (IsWhiteSpace(*p)) {
            ++p;
        } else {
            break;
        }
    }
    return p;
}

bool AtEnd(const char* p) {
    return p == nullptr || *p == 0;
}

// Whether the text goes on with the tag; ASCII letters of the text match
// either case when asked.
bool StringEqual(const char* p, std::string_view tag, bool ignoreCase = false) {
    if (AtEnd(p)) {
        return false;
    }
    for (char expected : tag) {
        char c = *p++;
        if (ignoreCase && Byte(&c) < 128) {
            c = static_cast<char>(std::tolower(Byte(&c)));
        }
        if (c == 0 || c != expected) {
            return false;
        }
    }
    return true;
}

const char* ReadName(const char* p) {
    if (AtEnd(p) || !(IsAlpha(Byte(p)) || *p == '_')) {
        return nullptr;
    }
    while (*p != 0 && (IsAlphaNum(Byte(p)) || *p == '_' || *p == '-' || *p == '.' || *p == ':')) {
        ++p;
    }
    return p;
}

// "&#x...;" and "&#...;" run to the first ';' and fail unless every character
// before it is a digit of the base; a named entity is taken whole; any other
// '&' is one character.
const char* ReadNumericEntity(const char* p, const char* digits, char marker) {
    const char* semicolon = std::strchr(p, ';');
    if (semicolon == nullptr) {
        return nullptr;
    }
    for (const char* q = semicolon - 1; *q != marker; --q) {
        if (std::strchr(digits, *q) == nullptr || *q == 0) {
            return nullptr;
        }
    }
    return semicolon + 1;
}

const char* ReadEntity(const char* p) {
    if (p[1] == '#' && p[2] != 0) {
        if (p[2] == 'x') {
            return p[3] == 0 ? nullptr : ReadNumericEntity(p + 3, "0123456789abcdefABCDEF", 'x');
        }
        return ReadNumericEntity(p + 2, "0123456789", '#');
    }
    for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        const size_t length = std::strlen(entity);
        if (std::strncmp(entity, p, length) == 0) {
            return p + length;
        }
    }
    return p + 1;
}

const char* ReadChar(const char* p) {
    const int length = CharLength(Byte(p));
    if (length == 1) {
        return *p == '&' ? ReadEntity(p) : p + 1;
    }
    return p + length;
}

// Text up to and past the end marker, character by character; null when the
// text ends before the marker or right after it. White space is one byte a
// step whether the parser keeps it or not, so one walk serves both.
const char* ReadText(const char* p, std::string_view endMarker) {
    while (!AtEnd(p) && !StringEqual(p, endMarker)) {
        p = ReadChar(p);
    }
    if (!AtEnd(p)) {
        p += endMarker.size();
    }
    return AtEnd(p) ? nullptr : p;
}

// A comment runs byte by byte, without entities, to its end marker.
const char* ReadComment(const char* p) {
    p = SkipWhiteSpace(p);
    if (!StringEqual(p, "<!--")) {
        return nullptr;
    }
    p += 4;
    while (*p != 0 && !StringEqual(p, "-->")) {
        ++p;
    }
    return *p == 0 ? p : p + 3;
}

// CDATA runs byte by byte, not by characters, to its end marker.
const char* ReadCData(const char* p) {
    if (!StringEqual(p, "<![CDATA[")) {
        return nullptr;
    }
    p += 9;
    while (*p != 0 && !StringEqual(p, "]]>")) {
        ++p;
    }
    return ReadText(p, "]]>");
}

// Any other markup runs byte by byte to its first '>'.
const char* ReadUnknown(const char* p) {
    p = SkipWhiteSpace(p);
    if (AtEnd(p) || *p != '<') {
        return nullptr;
    }
    ++p;
    while (*p != 0 && *p != '>') {
        ++p;
    }
    return *p == '>' ? p + 1 : p;
}

// Text inside an element, up to the '<' after it.
const char* ReadElementText(const char* p) {
    p = ReadText(p, "<");
    return p == nullptr ? nullptr : p - 1;
}

// name = value, the value in quotes or else up to white space, '/' or '>'.
const char* ReadAttribute(const char* p) {
    p = SkipWhiteSpace(p);
    p = ReadName(p);
    if (AtEnd(p)) {
        return nullptr;
    }
    p = SkipWhiteSpace(p);
    if (AtEnd(p) || *p != '=') {
        return nullptr;
    }
    p = SkipWhiteSpace(p + 1);
    if (AtEnd(p)) {
        return nullptr;
    }
    if (*p == '\'' || *p == '"') {
        const char quote[] = {*p, 0};
        return ReadText(p + 1, quote);
    }
    for (; *p != 0 && !IsWhiteSpace(*p) && *p != '/' && *p != '>'; ++p) {
        if (*p == '\'' || *p == '"') {
            return nullptr;
        }
    }
    return p;
}

// Only "version", "encoding" and "standalone" (in any case, and any name that
// begins so) are attributes of the declaration; anything else runs to white
// space or '>'.
const char* ReadDeclaration(const char* p) {
    p = SkipWhiteSpace(p);
    if (!StringEqual(p, "<?xml", true)) {
        return nullptr;
    }
    p += 5;
    while (!AtEnd(p)) {
        if (*p == '>') {
            return p + 1;
        }
        p = SkipWhiteSpace(p);
        if (AtEnd(p)) {
            return nullptr;
        }
        if (StringEqual(p, "version", true) || StringEqual(p, "encoding", true) ||
            StringEqual(p, "standalone", true)) {
            p = ReadAttribute(p);
        } else {
            while (*p != 0 && *p != '>' && !IsWhiteSpace(*p)) {
                ++p;
            }
        }
    }
    return nullptr;
}

enum class NodeKind { None, Declaration, Comment, CData, Unknown, Element };

// What the parser makes of the markup at a '<'.
NodeKind Identify(const char* p) {
    p = SkipWhiteSpace(p);
    if (AtEnd(p) || *p != '<') {
        return NodeKind::None;
    }
    if (StringEqual(p, "<?xml", true)) {
        return NodeKind::Declaration;
    }
    if (StringEqual(p, "<!--")) {
        return NodeKind::Comment;
    }
    if (StringEqual(p, "<![CDATA[")) {
        return NodeKind::CData;
    }
    if (StringEqual(p, "<!")) {
        return NodeKind::Unknown;
    }
    return IsAlpha(Byte(p + 1)) || p[1] == '_' ? NodeKind::Element : NodeKind::Unknown;
}

const char* ReadLeaf(NodeKind kind, const char* p) {
    switch (kind) {
        case NodeKind::Declaration:
            return ReadDeclaration(p);
        case NodeKind::Comment:
            return ReadComment(p);
        case NodeKind::CData:
            return ReadCData(p);
        default:
            return ReadUnknown(p);
    }
}

// Walks the elements without recursion: the open elements' names stand in for
// the parser's stack.
class ElementWalker {
public:
    explicit ElementWalker(const XmlParserMeter::Limits& limits) : limits_(limits) {}

    void WalkDocument(const char* p) {
        p = SkipWhiteSpace(p);
        while (!AtEnd(p)) {
            const NodeKind kind = Identify(p);
            if (kind == NodeKind::None) {
                return;
            }
            p = kind == NodeKind::Element ? WalkElement(p) : ReadLeaf(kind, p);
            p = SkipWhiteSpace(p);
        }
    }

    const XmlParserMeter::Measure& GetMeasure() const { return measure_; }

private:
    enum class TagEnd { Failed, Empty, Open };

    bool OverLimit() const {
        return measure_.depth > limits_.maxDepth || measure_.attributes > limits_.maxAttributes;
    }

    // A start tag up to its '/>' or '>'; the parser has just made the element.
    TagEnd ReadStartTag(const char*& p) {
        measure_.depth = std::max(measure_.depth, static_cast<int>(open_.size()) + 1);
        p = SkipWhiteSpace(p);
        if (AtEnd(p) || *p != '<') {
            return TagEnd::Failed;
        }
        p = SkipWhiteSpace(p + 1);
        const char* nameStart = p;
        p = ReadName(p);
        if (AtEnd(p)) {
            return TagEnd::Failed;
        }
        name_ = std::string_view(nameStart, static_cast<size_t>(p - nameStart));
        int attributes = 0;
        for (;;) {
            p = SkipWhiteSpace(p);
            if (AtEnd(p)) {
                return TagEnd::Failed;
            }
            if (*p == '/') {
                ++p;
                if (*p != '>') {
                    return TagEnd::Failed;
                }
                ++p;
                return TagEnd::Empty;
            }
            if (*p == '>') {
                ++p;
                return TagEnd::Open;
            }
            p = ReadAttribute(p);
            measure_.attributes = std::max(measure_.attributes, ++attributes);
            if (AtEnd(p) || OverLimit()) {
                return TagEnd::Failed;
            }
        }
    }

    // "</" and the innermost open element's name, white space, '>'.
    const char* ReadEndTag(const char* p) const {
        const std::string_view name = open_.back();
        if (!StringEqual(p, "</") || !StringEqual(p + 2, name)) {
            return nullptr;
        }
        p = SkipWhiteSpace(p + 2 + name.size());
        return !AtEnd(p) && *p == '>' ? p + 1 : nullptr;
    }

    // An element and everything inside it; null where the parse fails.
    const char* WalkElement(const char* p) {
        open_.clear();
        for (;;) {
            // At the start tag of a new element inside the open ones.
            const TagEnd end = ReadStartTag(p);
            if (end == TagEnd::Failed || OverLimit()) {
                return nullptr;
            }
            if (end == TagEnd::Open) {
                open_.push_back(name_);
            }
            // The content of the innermost open element, until a child element
            // starts or the open ones have all ended.
            for (;;) {
                if (open_.empty()) {
                    return p;
                }
                p = SkipWhiteSpace(p);
                if (AtEnd(p)) {
                    return nullptr;
                }
                if (*p != '<') {
                    p = ReadElementText(p);
                } else if (StringEqual(p, "</")) {
                    p = ReadEndTag(p);
                    open_.pop_back();
                } else {
                    const NodeKind kind = Identify(p);
                    if (kind == NodeKind::Element) {
                        break;
                    }
                    p = ReadLeaf(kind, p);
                }
                if (p == nullptr) {
                    return nullptr;
                }
            }
        }
    }

    const XmlParserMeter::Limits limits_;
    XmlParserMeter::Measure measure_;
    std::vector<std::string_view> open_;
    std::string_view name_;
};

}  // namespace

std::string XmlParserMeter::MakeParserText(std::string bytes) {
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    bytes.append(kPadding, '\0');
    return bytes;
}

XmlParserMeter::Measure XmlParserMeter::MeasureText(const std::string& parserText, const Limits& limits) {
    ElementWalker walker(limits);
    walker.WalkDocument(parserText.c_str());
    return walker.GetMeasure();
}

}  // namespace kol::impl
