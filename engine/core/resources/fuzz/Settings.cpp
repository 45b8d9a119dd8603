// Reads the input as a settings document: every element through the settings
// node's readers and enumerator, with the root's first child as the fallback
// of each.
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/io/fuzz/FuzzXml.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"

namespace {

using kol::RefCounterPtr;
using kol::SettingsNode;

void ReadValues(const SettingsNode& node, const std::string& key) {
    bool notFound = false;
    node.GetString(key);
    node.GetAttribute(key);
    node.GetBool(key, false);
    node.GetInt(key, 0);
    node.GetFloat(key, 0.0f, &notFound);
    node.GetColor(key, kol::Color(), &notFound);
    try {
        node.GetStringRequired(key);
    } catch (const kol::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RefCounterPtr<kol::XmlNode> root = kol::fuzz::LoadXml(data, size, "xml/project.xml");
    if (!root) {
        return 0;
    }
    std::vector<RefCounterPtr<kol::XmlNode>> elements = {root};
    if (RefCounterPtr<kol::XmlNode> fallback = root->GetFirstChildElement()) {
        elements.push_back(fallback);
    }
    // Without recursion: the document may be nested as deeply as the reader allows.
    std::vector<RefCounterPtr<SettingsNode>> pending = {kol::MakeRef<SettingsNode>(elements, nullptr)};
    while (!pending.empty()) {
        const RefCounterPtr<SettingsNode> node = pending.back();
        pending.pop_back();
        node->GetPath();
        ReadValues(*node, "{ff}");
        RefCounterPtr<SettingsNode> child;
        const RefCounterPtr<kol::SettingsNodeEnumerator> children = node->GetEnumerator();
        while (children->Next(child)) {
            ReadValues(*node, child->GetName());
            RefCounterPtr<SettingsNode> found;
            node->GetChild(child->GetName(), true, found);
            pending.push_back(child);
        }
    }
    return 0;
}
