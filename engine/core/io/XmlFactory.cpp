#include "engine/core/io/XmlFactory.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <string_view>

#include "engine/core/base/Exception.h"
#include "engine/core/io/FileSystem.h"

namespace kol {

namespace {

// TinyXML counts from 1 but gives 0 where it lost the place, as for an error in
// the very first character.
[[noreturn]] void ThrowParseError(const TiXmlDocument& document, const std::string& name) {
    std::ostringstream message;
    message << "Error parsing XML."
            << " Stream \"" << name << "\""
            << " at Line " << std::max(document.ErrorRow(), 1) << ", Column "
            << std::max(document.ErrorCol(), 1) << ". " << document.ErrorDesc();
    ThrowException(message);
}

// The parser descends one level of recursion per nested element, so a hostile
// file nested deeply enough would overflow the stack. Documents are measured
// before parsing; no data of the game comes near this depth.
constexpr int kMaxElementDepth = 1000;

// How deeply the parser will nest a document's elements. It follows the parser
// step by step, since any place where the two read the text differently could
// hide elements from the check. Where the parser stops with an error, what
// follows is never parsed, so the measure may stop there as well.
class ElementDepthMeter {
public:
    explicit ElementDepthMeter(const std::string& text) : text_(text) {}

    int Measure() {
        size_t pos = SkipSpace(0);
        while (pos < text_.size()) {
            if (text_[pos] != '<') {
                // Text outside the root ends the document; inside, it runs to
                // the next '<' the parser steps on.
                if (depth_ == 0) {
                    break;
                }
                pos = SkipText(pos);
            } else if (depth_ > 0 && At(pos, "</")) {
                --depth_;
                pos = SkipPast(pos, ">");
            } else {
                pos = SkipMarkup(pos);
            }
            pos = SkipSpace(pos);
        }
        return deepest_;
    }

private:
    static constexpr size_t kStop = std::string::npos;

    bool At(size_t pos, std::string_view what) const { return text_.compare(pos, what.size(), what) == 0; }

    bool AtIgnoringCase(size_t pos, std::string_view what) const {
        if (text_.size() - pos < what.size()) {
            return false;
        }
        for (size_t i = 0; i < what.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text_[pos + i])) != what[i]) {
                return false;
            }
        }
        return true;
    }

    // The parser takes a UTF-8 lead byte with the bytes its kind promises,
    // whatever they are.
    static size_t CharLength(unsigned char c) {
        if (c >= 0xC2 && c <= 0xDF) {
            return 2;
        }
        if (c >= 0xE0 && c <= 0xEF) {
            return 3;
        }
        return c >= 0xF0 && c <= 0xF4 ? 4 : 1;
    }

    static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    static bool IsNameStart(char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 127 || std::isalpha(byte) != 0 || c == '_';
    }
    static bool IsNameChar(char c) {
        return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' ||
               c == ':';
    }

    // White space as the parser skips it, byte order marks included.
    size_t SkipSpace(size_t pos) const {
        while (pos < text_.size()) {
            if (text_.compare(pos, 3, "\xEF\xBB\xBF") == 0 || text_.compare(pos, 3, "\xEF\xBF\xBE") == 0 ||
                text_.compare(pos, 3, "\xEF\xBF\xBF") == 0) {
                pos += 3;
            } else if (IsSpace(text_[pos])) {
                ++pos;
            } else {
                break;
            }
        }
        return pos;
    }

    size_t SkipPast(size_t pos, std::string_view terminator) const {
        const size_t found = text_.find(terminator, pos);
        return found == std::string::npos ? kStop : found + terminator.size();
    }

    size_t SkipText(size_t pos) const {
        while (pos < text_.size() && text_[pos] != '<') {
            pos += CharLength(static_cast<unsigned char>(text_[pos]));
        }
        return pos;
    }

    // From the first character of a value to the first after it.
    size_t SkipValue(size_t pos) const {
        if (pos >= text_.size()) {
            return kStop;
        }
        const char quote = text_[pos];
        if (quote == '"' || quote == '\'') {
            for (++pos; pos < text_.size(); pos += CharLength(static_cast<unsigned char>(text_[pos]))) {
                if (text_[pos] == quote) {
                    return pos + 1;
                }
            }
            return kStop;
        }
        for (; pos < text_.size() && !IsSpace(text_[pos]) && text_[pos] != '/' && text_[pos] != '>'; ++pos) {
            if (text_[pos] == '"' || text_[pos] == '\'') {
                return kStop;
            }
        }
        return pos;
    }

    // name = value
    size_t SkipAttribute(size_t pos) const {
        if (pos >= text_.size() || !IsNameStart(text_[pos])) {
            return kStop;
        }
        while (pos < text_.size() && IsNameChar(text_[pos])) {
            ++pos;
        }
        pos = SkipSpace(pos);
        if (pos >= text_.size() || text_[pos] != '=') {
            return kStop;
        }
        return SkipValue(SkipSpace(pos + 1));
    }

    // Only the declaration's version, encoding and standalone are attributes;
    // anything else runs to white space or '>'.
    size_t SkipDeclaration(size_t pos) const {
        while (pos < text_.size()) {
            if (text_[pos] == '>') {
                return pos + 1;
            }
            pos = SkipSpace(pos);
            if (AtIgnoringCase(pos, "version") || AtIgnoringCase(pos, "encoding") ||
                AtIgnoringCase(pos, "standalone")) {
                pos = SkipAttribute(pos);
            } else {
                while (pos < text_.size() && text_[pos] != '>' && !IsSpace(text_[pos])) {
                    ++pos;
                }
            }
        }
        return kStop;
    }

    // A start tag; an element that stays open adds a level.
    size_t SkipStartTag(size_t pos) {
        ++pos;
        while (pos < text_.size() && IsNameChar(text_[pos])) {
            ++pos;
        }
        for (;;) {
            pos = SkipSpace(pos);
            if (pos >= text_.size()) {
                return kStop;
            }
            if (text_[pos] == '/') {
                return text_.compare(pos, 2, "/>") == 0 ? pos + 2 : kStop;
            }
            if (text_[pos] == '>') {
                deepest_ = std::max(deepest_, ++depth_);
                return pos + 1;
            }
            pos = SkipAttribute(pos);
            if (pos == kStop) {
                return kStop;
            }
        }
    }

    size_t SkipMarkup(size_t pos) {
        if (AtIgnoringCase(pos, "<?xml")) {
            return SkipDeclaration(pos + 5);
        }
        if (At(pos, "<!--")) {
            return SkipPast(pos + 4, "-->");
        }
        if (At(pos, "<![CDATA[")) {
            return SkipPast(pos + 9, "]]>");
        }
        if (pos + 1 < text_.size() && IsNameStart(text_[pos + 1])) {
            return SkipStartTag(pos);
        }
        // Any other '<', "<!" and "<?" included, is read up to its first '>'.
        return SkipPast(pos + 1, ">");
    }

    const std::string& text_;
    int depth_ = 0;
    int deepest_ = 0;
};

// The deepest element nesting of a document as the parser will read it.
int MeasureElementDepth(const std::string& text) {
    return ElementDepthMeter(text).Measure();
}

}  // namespace

RefCounterPtr<XmlNode> XmlFactory::CreateDocument(const std::string& rootName) {
    auto document = std::make_unique<TiXmlDocument>();
    document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlNode* root = document->LinkEndChild(new TiXmlElement(rootName));
    document.release();
    return RefCounterPtr<XmlNode>(new XmlNode(root->ToElement(), nullptr));
}

RefCounterPtr<XmlNode> XmlFactory::LoadFromFile(const std::string& path) {
    RefCounterPtr<InputStream> stream = FileSystem::GetInstance()->OpenInputStream(path);
    return LoadFromStream(*stream);
}

RefCounterPtr<XmlNode> XmlFactory::LoadFromStream(InputStream& stream) {
    std::string text;
    ReadStreamToString(text, stream, stream.GetSize());
    const std::string name = stream.GetName();
    if (MeasureElementDepth(text) > kMaxElementDepth) {
        std::ostringstream message;
        message << "Error parsing XML. Stream \"" << name << "\": elements are nested deeper than "
                << kMaxElementDepth << " levels.";
        ThrowException(message);
    }
    auto document = std::make_unique<TiXmlDocument>(name);
    document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document->Error()) {
        ThrowParseError(*document, name);
    }
    TiXmlElement* root = document->FirstChildElement();
    if (root == nullptr) {
        std::ostringstream message;
        message << "No root in XML stream \"" << name << "\".";
        ThrowException(message);
    }
    document.release();
    return RefCounterPtr<XmlNode>(new XmlNode(root, nullptr));
}

void XmlFactory::SaveToStream(const XmlNode& root, OutputStream& stream) {
    if (!root.OwnsDocument()) {
        ThrowInvalidArgument("XmlFactory::SaveToStream(RootNode)");
    }
    TiXmlPrinter printer;
    root.GetElement()->GetDocument()->Accept(&printer);
    const std::string& printed = printer.Str();
    if (!printed.empty()) {
        stream.Write(printed.data(), static_cast<uint32_t>(printed.size()));
    }
}

void XmlFactory::SaveToFile(const XmlNode& root, const std::string& path) {
    FileSystem::GetInstance()->SaveFile(path, [&root](OutputStream& stream) { SaveToStream(root, stream); });
}

}  // namespace kol
