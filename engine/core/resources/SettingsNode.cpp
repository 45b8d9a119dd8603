/*
 * Reads settings from an ordered list of XML elements, the node's own element first and fallbacks
 * after it, where the first element that has a key answers. GetChild builds child nodes from the
 * matching children of every element and keeps this node as their parent, which lets
 * FindAttributeFilter walk up to an inherited filter. The typed readers all go through GetString,
 * so the filter's OnValueRead also shapes what they parse. AddFallbackNodes only appends to this
 * node's list, so children taken before it is called lack the fallbacks' matches.
 */
#include "engine/core/resources/SettingsNode.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"
#include "engine/core/resources/SettingsStore.h"

namespace kol {

SettingsNode::SettingsNode(std::vector<RefCounterPtr<XmlNode>> nodes, SettingsNode* parent)
    : nodes_(std::move(nodes)), parent_(parent) {}

std::string SettingsNode::GetPath() const {
    return nodes_.empty() ? std::string() : nodes_.front()->GetPath();
}

std::string SettingsNode::GetName() const {
    return nodes_.empty() ? std::string() : nodes_.front()->GetName();
}

bool SettingsNode::GetChild(const std::string& key, bool allowMissingInFirst,
                            RefCounterPtr<SettingsNode>& out) {
    std::vector<RefCounterPtr<XmlNode>> children;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        RefCounterPtr<XmlNode> child;
        if (nodes_[i]->FindChild(key, child)) {
            children.push_back(std::move(child));
        } else if (i == 0 && !allowMissingInFirst) {
            return false;
        }
    }
    if (children.empty()) {
        return false;
    }
    // For elements [A, F] where only A has "Button", the child holds just A's "Button" element.
    out = MakeRef<SettingsNode>(std::move(children), this);
    return true;
}

RefCounterPtr<SettingsNode> SettingsNode::GetChildRequired(const std::string& key, bool allowMissingInFirst) {
    RefCounterPtr<SettingsNode> child;
    if (!GetChild(key, allowMissingInFirst, child)) {
        // RaiseMissingChild never returns, so the child returned below is always set.
        RaiseMissingChild(key);
    }
    return child;
}

std::string SettingsNode::GetString(const std::string& key, const std::string& defaultValue,
                                    bool* notFound) const {
    for (const RefCounterPtr<XmlNode>& node : nodes_) {
        RefCounterPtr<XmlNode> found;
        if (!node->FindChild(key, found)) {
            continue;
        }
        if (notFound != nullptr) {
            *notFound = false;
        }
        std::string value = found->GetText();
        // The own element is passed even when the value came from a fallback, and either one
        // carrying attributes calls the filter.
        const XmlNode& own = *nodes_.front();
        if (own.HasAttributes() || found->HasAttributes()) {
            if (SettingsAttributeFilter* filter = FindAttributeFilter()) {
                filter->OnValueRead(own, *found, value);
            }
        }
        return value;
    }
    // Reached when no element has the key, including for an empty node.
    if (notFound != nullptr) {
        *notFound = true;
    }
    return defaultValue;
}

std::string SettingsNode::GetStringRequired(const std::string& key) const {
    bool notFound = false;
    // The not-found flag tells a missing key from one whose text is empty.
    std::string value = GetString(key, std::string(), &notFound);
    if (notFound) {
        RaiseMissingChild(key);
    }
    return value;
}

std::string SettingsNode::GetAttribute(const std::string& name, const std::string& defaultValue) const {
    for (const RefCounterPtr<XmlNode>& node : nodes_) {
        bool notFound = false;
        // Each element is asked in turn, and the first one that has the attribute wins, even with
        // an empty value.
        std::string value = node->GetAttribute(name, std::string(), &notFound);
        if (!notFound) {
            return value;
        }
    }
    return defaultValue;
}

bool SettingsNode::GetBool(const std::string& key, bool defaultValue) const {
    bool notFound = false;
    const std::string text = GetString(key, std::string(), &notFound);
    if (notFound) {
        return defaultValue;
    }
    // "TRUE", "yes" and "on" all read as false.
    return text == "true" || text == "True" || text == "1";
}

int SettingsNode::GetInt(const std::string& key, int defaultValue) const {
    bool notFound = false;
    const std::string text = GetString(key, std::string(), &notFound);
    int value = defaultValue;
    // On a failed conversion defaultValue is returned, whatever StringToInt left in value.
    return !notFound && StringToInt(text, value) ? value : defaultValue;
}

float SettingsNode::GetFloat(const std::string& key, float defaultValue, bool* notFound) const {
    bool missing = false;
    const std::string text = GetString(key, std::string(), &missing);
    float value = defaultValue;
    const bool read = !missing && StringToFloat(text, value);
    if (notFound != nullptr) {
        *notFound = !read;
    }
    return read ? value : defaultValue;
}

Color SettingsNode::GetColor(const std::string& key, const Color& defaultValue, bool* notFound) const {
    bool missing = false;
    const std::string text = GetString(key, std::string(), &missing);
    Color value = defaultValue;
    const bool read = !missing && StringToColor(text, value);
    if (notFound != nullptr) {
        *notFound = !read;
    }
    return read ? value : defaultValue;
}

RefCounterPtr<SettingsNodeEnumerator> SettingsNode::GetEnumerator() {
    return MakeRef<SettingsNodeEnumerator>(this);
}

void SettingsNode::AddFallbackNodes(SettingsStore& store) {
    // An empty node has no element to name its fallbacks from.
    if (nodes_.empty()) {
        return;
    }
    // The name of the element's parent: a child named like it holds the
    // defaults of its siblings.
    const RefCounterPtr<XmlNode> own = nodes_.front();
    // For the path "project/Screens/Menu", the last two components are "Screens/Menu" and the head
    // is "Screens", so the fallbacks are the child "Screens" of the "Screens" element and the
    // "framework" document's "Screens".
    const std::string name = GetPathHead(GetPathLastComponents(own->GetPath(), 2));
    RefCounterPtr<XmlNode> parent;
    RefCounterPtr<XmlNode> fallback;
    // The sibling default is appended before the framework default and so is consulted first.
    if (own->GetParent(parent) && parent->FindChild(name, fallback)) {
        nodes_.push_back(fallback);
    }
    if (store.GetFrameworkDocument()->FindChild(name, fallback)) {
        nodes_.push_back(fallback);
    }
}

void SettingsNode::RaiseMissingChild(const std::string& key) const {
    if (nodes_.empty()) {
        ThrowException("No child '" + key + "' because settings node is empty.");
    }
    RaiseXmlNodeError(*nodes_.front(), key);
}

SettingsAttributeFilter* SettingsNode::FindAttributeFilter() const {
    // The first node up the parent chain that has a filter supplies it.
    for (const SettingsNode* node = this; node != nullptr; node = node->parent_.Get()) {
        if (node->attributeFilter_) {
            return node->attributeFilter_.Get();
        }
    }
    return nullptr;
}

}  // namespace kol
