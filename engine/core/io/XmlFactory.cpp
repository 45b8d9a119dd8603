#include "engine/core/io/XmlFactory.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/XmlParserMeter.h"
#include "engine/core/io/XmlPrinter.h"

namespace kol {

namespace {

[[noreturn]] void ThrowParseError(const std::string& name, long line, long column,
                                  const std::string& description) {
    std::ostringstream message;
    message << "Error parsing XML."
            << " Stream \"" << name << "\""
            << " at Line " << line << ", Column " << column << ". " << description;
    ThrowException(message);
}

// TinyXML counts from 1 but gives 0 where it lost the place, as for an error in
// the very first character.
[[noreturn]] void ThrowParseError(const TiXmlDocument& document, const std::string& name) {
    ThrowParseError(name, std::max(document.ErrorRow(), 1), std::max(document.ErrorCol(), 1),
                    document.ErrorDesc());
}

// The parser takes a UTF-8 lead byte and the bytes after it as one character
// whatever they are, so it would read a '<' or a quote after a stray lead
// byte as text, and every save would write that text back differently. Such
// a document is refused; the place is given in lines ended by '\n' and
// characters counted from the start of the line.
void CheckUtf8(std::string_view text, const std::string& name) {
    const size_t invalid = FindInvalidUtf8(text);
    if (invalid == std::string_view::npos) {
        return;
    }
    const std::string_view before = text.substr(0, invalid);
    long column = 1;
    for (size_t position = before.rfind('\n') + 1; DecodeUtf8(before, position);) {
        ++column;
    }
    ThrowParseError(name, 1 + std::count(before.begin(), before.end(), '\n'), column,
                    "Invalid UTF-8 sequence.");
}

// What a document read from the player's or the game's files may hold. The
// parser descends one level of recursion per nested element and compares each
// attribute with every earlier one of its element, so a hostile file could
// overflow the stack or stall the game; documents are measured before they are
// parsed. Nothing the game writes or ships comes near these limits.
constexpr uint32_t kMaxDocumentBytes = 8 * 1024 * 1024;
constexpr int kMaxElementDepth = 1000;
constexpr int kMaxAttributesPerElement = 256;

[[noreturn]] void ThrowRefused(const std::string& name, const std::string& reason) {
    std::ostringstream message;
    message << "Error parsing XML. Stream \"" << name << "\": " << reason << ".";
    ThrowException(message);
}

void CheckMeasure(const std::string& parserText, const std::string& name) {
    const impl::XmlParserMeter::Measure measure =
        impl::XmlParserMeter::MeasureText(parserText, {kMaxElementDepth, kMaxAttributesPerElement});
    if (measure.depth > kMaxElementDepth) {
        ThrowRefused(name, "elements are nested deeper than " + std::to_string(kMaxElementDepth) + " levels");
    }
    if (measure.attributes > kMaxAttributesPerElement) {
        ThrowRefused(name,
                     "an element has more than " + std::to_string(kMaxAttributesPerElement) + " attributes");
    }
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
    const std::string name = stream.GetName();
    const uint32_t size = stream.GetSize();
    if (size > kMaxDocumentBytes) {
        ThrowRefused(name, "the document is larger than " + std::to_string(kMaxDocumentBytes) + " bytes");
    }
    std::string bytes;
    ReadStreamToString(bytes, stream, size);
    const std::string text = impl::XmlParserMeter::MakeParserText(std::move(bytes));
    CheckMeasure(text, name);
    CheckUtf8(std::string_view(text).substr(0, text.size() - impl::XmlParserMeter::kPadding), name);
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
    const std::string printed = impl::XmlPrinter::Print(*root.GetElement()->GetDocument());
    if (!printed.empty()) {
        stream.Write(printed.data(), static_cast<uint32_t>(printed.size()));
    }
}

void XmlFactory::SaveToFile(const XmlNode& root, const std::string& path) {
    FileSystem::GetInstance()->SaveFile(path, [&root](OutputStream& stream) { SaveToStream(root, stream); });
}

}  // namespace kol
