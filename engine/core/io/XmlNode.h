#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"

class TiXmlElement;

namespace kol {

// One element of a TinyXML document, with '/'-separated key paths.
//
// The node that XmlFactory hands out owns the document; every other node made
// from it (children, parents, siblings, found paths) holds a reference to that
// owner, so the document lives as long as any node of it.
//
// Lookups of keys that hold "{ff}" try the key with the form factor's suffix in
// place of its first "{ff}" (Width{ff} -> Width_PC), then with that "{ff}"
// removed. FindChild also expands "{os}": a key without "{ff}" is tried with
// every "{os}" replaced by the operating system's suffix, then as written.
// The suffixes come from GetKeyVariantSuffixes.
class XmlNode : public RefCounter {
public:
    ~XmlNode() override;

    const std::string& GetName() const;
    // The element names from the document's root element down to this one,
    // joined with "/".
    const std::string& GetPath() const;

    // False for the root element.
    bool GetParent(RefCounterPtr<XmlNode>& out) const;
    // Null when there is none; text, comments and other node kinds are skipped.
    RefCounterPtr<XmlNode> GetFirstChildElement() const;
    RefCounterPtr<XmlNode> GetNextSiblingElement() const;

    // The element at the key path with both key variants. Where several
    // children share a name, each is tried in document order until one holds
    // the rest of the path.
    bool FindChild(const std::string& key, RefCounterPtr<XmlNode>& out) const;
    // Appends new elements along the path, even where same-named ones exist,
    // and returns the last.
    RefCounterPtr<XmlNode> AddChild(const std::string& path);

    // The element's text: text children as they are, child elements written
    // as <name>text</name> (without attributes), other node kinds left out.
    std::string GetText() const;

    // Readers of the text at a key path, with the "{ff}" variants only. A
    // missing element gives the default and sets the not-found flag, which is
    // cleared otherwise.
    std::string GetString(const std::string& key, const std::string& defaultValue = std::string(),
                          bool* notFound = nullptr) const;
    // Raises the node error when the element is missing.
    std::string GetStringRequired(const std::string& key) const;
    // True for exactly "true", "True" or "1", false for any other text.
    bool GetBool(const std::string& key, bool defaultValue) const;
    // The default also when the text is no number.
    int GetInt(const std::string& key, int defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;

    std::string GetAttribute(const std::string& name, const std::string& defaultValue = std::string(),
                             bool* notFound = nullptr) const;
    // The default when the attribute is missing or no number.
    int GetIntAttribute(const std::string& name, int defaultValue) const;
    bool HasAttributes() const;

    // Writers: find the element at the path or create it (reusing existing
    // elements along the way), and replace all its children by the value's text.
    void SetBool(const std::string& path, bool value);
    void SetInt(const std::string& path, int value);
    void SetFloat(const std::string& path, float value);
    // An empty value leaves the element without children.
    void SetString(const std::string& path, const std::string& value);

    // Appends a same-named child to the destination for each child element,
    // recursively; an element without child elements gives its text instead.
    // Attributes are not copied.
    void CopyContentTo(XmlNode& destination) const;

    TiXmlElement* GetElement() const { return element_; }
    bool OwnsDocument() const { return owner_ == nullptr; }

private:
    friend class XmlFactory;

    // With a null owner the node owns the element's document and deletes it.
    XmlNode(TiXmlElement* element, XmlNode* owner);

    RefCounterPtr<XmlNode> MakeNode(TiXmlElement* element) const;
    TiXmlElement* FindWithVariants(const std::string& key, bool expandOperatingSystem) const;
    void SetText(const std::string& path, const std::string& text);

    RefCounterPtr<XmlNode> owner_;
    TiXmlElement* element_;
    mutable std::string path_;
};

// Throws "XML node error: <path>. Missing or invalid child: <key>".
[[noreturn]] void RaiseXmlNodeError(const XmlNode& node, const std::string& key);

// The number of child elements; with recursive, of all elements below.
int CountXmlChildElements(const TiXmlElement* element, bool recursive);

}  // namespace kol
