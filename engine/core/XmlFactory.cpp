#include "engine/core/XmlFactory.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "engine/core/Exception.h"
#include "engine/core/FileSystem.h"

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

// Skips from pos past the terminator; returns the text's end when there is none.
size_t SkipPast(const std::string& text, size_t pos, const char* terminator) {
    const size_t found = text.find(terminator, pos);
    return found == std::string::npos ? text.size() : found + std::char_traits<char>::length(terminator);
}

// The deepest element nesting of a document, reading tags, quoted attribute
// values, comments, CDATA sections, declarations and processing instructions.
int MeasureElementDepth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    size_t pos = text.find('<');
    while (pos < text.size()) {
        if (text.compare(pos, 4, "<!--") == 0) {
            pos = SkipPast(text, pos + 4, "-->");
        } else if (text.compare(pos, 9, "<![CDATA[") == 0) {
            pos = SkipPast(text, pos + 9, "]]>");
        } else if (text.compare(pos, 2, "<?") == 0) {
            pos = SkipPast(text, pos + 2, "?>");
        } else if (text.compare(pos, 2, "<!") == 0) {
            pos = SkipPast(text, pos + 2, ">");
        } else if (text.compare(pos, 2, "</") == 0) {
            depth = std::max(depth - 1, 0);
            pos = SkipPast(text, pos + 2, ">");
        } else {
            // A start tag: find its end outside quoted attribute values.
            char quote = 0;
            size_t end = pos + 1;
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (quote != 0) {
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            const bool selfClosing = end < text.size() && text[end - 1] == '/';
            if (!selfClosing) {
                deepest = std::max(deepest, ++depth);
            }
            pos = end + 1;
        }
        pos = text.find('<', pos);
    }
    return deepest;
}

}  // namespace

RefCounterPtr<XmlNode> XmlFactory::CreateDocument(const std::string& rootName) {
    auto document = std::make_unique<TiXmlDocument>();
    document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlNode* root = document->LinkEndChild(new TiXmlElement(rootName));
    document.release();
    return new XmlNode(root->ToElement(), nullptr);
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
    return new XmlNode(root, nullptr);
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
