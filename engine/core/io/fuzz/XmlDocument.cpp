// Loads the input as an XML document and puts every element through the
// node's readers, the copy and the printer.
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/core/io/fuzz/FuzzXml.h"

namespace {

using kol::RefCounterPtr;
using kol::XmlNode;

class DiscardingOutputStream : public kol::OutputStream {
public:
    std::string GetName() const override { return "printed.xml"; }
    uint32_t GetSize() override { return size_; }
    uint32_t GetPosition() override { return size_; }
    void Write(const void* /*data*/, uint32_t count) override { size_ += count; }

private:
    uint32_t size_ = 0;
};

// Keys made from what the document holds, so that lookups find something.
std::vector<std::string> KeysOf(const XmlNode& node) {
    std::vector<std::string> keys = {"{ff}", "Value{ff}", "{os}/{ff}"};
    if (RefCounterPtr<XmlNode> child = node.GetFirstChildElement()) {
        keys.push_back(child->GetName());
        keys.push_back(child->GetName() + "{ff}");
        if (RefCounterPtr<XmlNode> grandchild = child->GetFirstChildElement()) {
            keys.push_back(child->GetName() + "/" + grandchild->GetName());
        }
    }
    return keys;
}

void ReadElement(const XmlNode& node) {
    node.GetPath();
    node.GetText();
    node.HasAttributes();
    RefCounterPtr<XmlNode> parent;
    node.GetParent(parent);
    for (const char* name : {"x", "name", "tile", "lock"}) {
        node.GetAttribute(name);
        node.GetIntAttribute(name, 0);
    }
    for (const std::string& key : KeysOf(node)) {
        RefCounterPtr<XmlNode> found;
        node.FindChild(key, found);
        node.GetString(key);
        node.GetBool(key, false);
        node.GetInt(key, 0);
        node.GetFloat(key, 0.0f);
        try {
            node.GetStringRequired(key);
        } catch (const kol::Exception&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RefCounterPtr<XmlNode> root = kol::fuzz::LoadXml(data, size, "fuzz.xml");
    if (!root) {
        return 0;
    }
    // Without recursion: the document may be nested as deeply as the reader allows.
    std::vector<RefCounterPtr<XmlNode>> pending = {root};
    while (!pending.empty()) {
        const RefCounterPtr<XmlNode> node = pending.back();
        pending.pop_back();
        ReadElement(*node);
        for (RefCounterPtr<XmlNode> child = node->GetFirstChildElement(); child;
             child = child->GetNextSiblingElement()) {
            pending.push_back(child);
        }
    }
    const RefCounterPtr<XmlNode> copy = kol::XmlFactory::CreateDocument(root->GetName());
    root->CopyContentTo(*copy);
    DiscardingOutputStream printed;
    kol::XmlFactory::SaveToStream(*root, printed);
    kol::XmlFactory::SaveToStream(*copy, printed);
    return 0;
}
