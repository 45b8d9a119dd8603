#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/core/resources/SettingsAttributeFilter.h"

namespace kol {

class SettingsNodeEnumerator;
class SettingsStore;

// A section of the settings documents: one element, possibly followed by
// fallback elements that answer the keys it lacks. Keys are "/"-separated
// element paths below the section; "{ff}" and "{os}" in them stand for the
// platform's form factor and operating system (see XmlNode::FindChild). An
// empty section holds no element, and every reader gives its default.
class SettingsNode : public RefCounter {
public:
    SettingsNode() = default;
    // The elements in the order they are consulted; the parent is the node
    // this one was derived from, or null.
    SettingsNode(std::vector<RefCounterPtr<XmlNode>> nodes, SettingsNode* parent);

    // Path ("project/Screens/Menu") and name ("Menu") of the own element;
    // empty for an empty node.
    std::string GetPath() const;
    std::string GetName() const;

    // The child at the key as a node of the matching elements of every
    // element, in order, with this node as its parent. Unless missing in first
    // is allowed, the own element must have the child. False when no element
    // has it.
    bool GetChild(const std::string& key, bool allowMissingInFirst, RefCounterPtr<SettingsNode>& out);
    // Raises the missing-child error when there is no such child.
    RefCounterPtr<SettingsNode> GetChildRequired(const std::string& key, bool allowMissingInFirst = false);

    // The text at the key from the first element that has it (child elements
    // written back as markup; an empty key reads the element's own text), else
    // the default with the not-found flag set.
    std::string GetString(const std::string& key, const std::string& defaultValue = std::string(),
                          bool* notFound = nullptr) const;
    // Raises the missing-child error when no element has the key.
    std::string GetStringRequired(const std::string& key) const;
    // The attribute from the first element that has it.
    std::string GetAttribute(const std::string& name, const std::string& defaultValue = std::string()) const;
    // True for exactly "true", "True" or "1", false for any other text; the
    // default when the key is missing.
    bool GetBool(const std::string& key, bool defaultValue) const;
    // A decimal integer; the default when missing or not a number.
    int GetInt(const std::string& key, int defaultValue) const;
    // A number in the classic "C" locale, read as far as it goes ("3.5abc" is
    // 3.5); the default with the flag set when missing or not a number.
    float GetFloat(const std::string& key, float defaultValue, bool* notFound = nullptr) const;
    // Six hexadecimal digits (red, green, blue; alpha 255) or eight (red,
    // green, blue, alpha); the default with the flag set otherwise.
    Color GetColor(const std::string& key, const Color& defaultValue, bool* notFound = nullptr) const;

    // Walks the child elements of the own element (fallbacks add none).
    RefCounterPtr<SettingsNodeEnumerator> GetEnumerator();

    // Appends the defaults of the element's kind: the element named like its
    // parent among the parent's children, then the element of that name below
    // the root of the "framework" document, each when it exists.
    void AddFallbackNodes(SettingsStore& store);

    // "No child '<key>' because settings node is empty." for an empty node,
    // else the XML node error of the own element.
    [[noreturn]] void RaiseMissingChild(const std::string& key) const;

    void SetAttributeFilter(const RefCounterPtr<SettingsAttributeFilter>& filter) {
        attributeFilter_ = filter;
    }
    // The node's own filter, else the nearest ancestor's; null when none.
    SettingsAttributeFilter* FindAttributeFilter() const;

private:
    friend class SettingsNodeEnumerator;

    std::vector<RefCounterPtr<XmlNode>> nodes_;
    RefCounterPtr<SettingsNode> parent_;
    RefCounterPtr<SettingsAttributeFilter> attributeFilter_;
};

}  // namespace kol
