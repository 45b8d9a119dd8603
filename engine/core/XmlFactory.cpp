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
