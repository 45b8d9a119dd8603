/*
 * Wraps TinyXML elements in reference-counted nodes that navigate, read and write a document by
 * slash-separated paths. The root's node has no owner and deletes the whole document when
 * destroyed. Every node made by MakeNode holds a counted pointer to that root, so the document
 * lives while any of its nodes does. Reads expand the platform wildcards in FindWithVariants
 * before FindElement searches, and writes go through FindOrCreateElement and ReplaceText.
 */
#include "engine/core/io/XmlNode.h"

#include <tinyxml.h>

#include <sstream>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/KeyVariantSuffixes.h"

namespace kol {

namespace {

// The search is depth-first with backtracking. For "a/b" it tries each <a> child in order and
// returns the first <b> under any of them, so a first <a> without a <b> does not end the search.
// An empty path returns the element itself, and a null element gives null.
TiXmlElement* FindElement(TiXmlElement* element, const std::string& path) {
    if (element == nullptr || path.empty()) {
        return element;
    }
    const std::string head = GetPathHead(path);
    const std::string tail = GetPathTail(path);
    for (TiXmlElement* child = element->FirstChildElement(head); child != nullptr;
         child = child->NextSiblingElement(head)) {
        if (TiXmlElement* found = FindElement(child, tail)) {
            return found;
        }
    }
    return nullptr;
}

TiXmlElement* FindOrCreateElement(TiXmlElement* element, const std::string& path, bool reuse) {
    for (std::string rest = path; !rest.empty(); rest = GetPathTail(rest)) {
        const std::string head = GetPathHead(rest);
        // Setters reuse the first child of each name and create only the missing levels. AddChild
        // passes false and appends a new element at every level, so AddChild("a/b") adds a second
        // <a> even when one exists.
        TiXmlElement* next = reuse ? element->FirstChildElement(head) : nullptr;
        if (next == nullptr) {
            next = element->LinkEndChild(new TiXmlElement(head))->ToElement();
        }
        element = next;
    }
    return element;
}

void AppendText(const TiXmlElement& element, std::string& text) {
    // Only text and element children contribute; comments and other node kinds are skipped, and
    // the children's attributes are lost. <t>Hi <b>you</b></t> gives "Hi <b>you</b>".
    for (const TiXmlNode* child = element.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (const TiXmlText* childText = child->ToText()) {
            text += childText->ValueStr();
        } else if (const TiXmlElement* childElement = child->ToElement()) {
            text += "<" + childElement->ValueStr() + ">";
            AppendText(*childElement, text);
            text += "</" + childElement->ValueStr() + ">";
        }
    }
}

std::string ElementText(const TiXmlElement& element) {
    std::string text;
    AppendText(element, text);
    return text;
}

void ReplaceText(TiXmlElement& element, const std::string& text) {
    // Clear deletes every child node, nested elements included, while attributes stay. Empty text
    // leaves the element without children rather than holding an empty text node.
    element.Clear();
    if (!text.empty()) {
        element.LinkEndChild(new TiXmlText(text));
    }
}

void CopyContent(const TiXmlElement& source, TiXmlElement& destination) {
    const TiXmlElement* child = source.FirstChildElement();
    // A leaf copies its flattened text over the destination's content. An element with child
    // elements instead appends copies of them, keeping the destination's existing children and
    // dropping any text mixed among the elements and all attributes.
    if (child == nullptr) {
        ReplaceText(destination, ElementText(source));
        return;
    }
    for (; child != nullptr; child = child->NextSiblingElement()) {
        TiXmlNode* copy = destination.LinkEndChild(new TiXmlElement(child->ValueStr()));
        CopyContent(*child, *copy->ToElement());
    }
}

}  // namespace

XmlNode::XmlNode(TiXmlElement* element, XmlNode* owner) : owner_(owner), element_(element) {}

XmlNode::~XmlNode() {
    // Only the root without an owner deletes the document, and with it every element; other nodes
    // hold the root, so the root is destroyed last.
    if (owner_ == nullptr) {
        delete element_->GetDocument();
    }
}

const std::string& XmlNode::GetName() const {
    return element_->ValueStr();
}

const std::string& XmlNode::GetPath() const {
    // The path is built once and cached in path_. The walk stops at the document node, so the
    // result runs from the root element down, as in "Game/Ui/Button".
    if (path_.empty()) {
        std::vector<const TiXmlElement*> chain;
        for (const TiXmlNode* node = element_; node != nullptr && node->ToElement() != nullptr;
             node = node->Parent()) {
            chain.push_back(node->ToElement());
        }
        for (auto element = chain.rbegin(); element != chain.rend(); ++element) {
            if (!path_.empty()) {
                path_ += "/";
            }
            path_ += (*element)->ValueStr();
        }
    }
    return path_;
}

bool XmlNode::GetParent(RefCounterPtr<XmlNode>& out) const {
    TiXmlNode* parent = element_->Parent();
    // The root element's parent is the document node, not an element, so the root reports no
    // parent.
    if (parent == nullptr || parent->ToElement() == nullptr) {
        return false;
    }
    out = MakeNode(parent->ToElement());
    return true;
}

RefCounterPtr<XmlNode> XmlNode::GetFirstChildElement() const {
    TiXmlElement* child = element_->FirstChildElement();
    return child != nullptr ? MakeNode(child) : nullptr;
}

RefCounterPtr<XmlNode> XmlNode::GetNextSiblingElement() const {
    TiXmlElement* sibling = element_->NextSiblingElement();
    return sibling != nullptr ? MakeNode(sibling) : nullptr;
}

bool XmlNode::FindChild(const std::string& key, RefCounterPtr<XmlNode>& out) const {
    // FindChild expands "{os}" as well, unlike the value getters, which pass false.
    TiXmlElement* found = FindWithVariants(key, true);
    if (found == nullptr) {
        return false;
    }
    out = MakeNode(found);
    return true;
}

RefCounterPtr<XmlNode> XmlNode::AddChild(const std::string& path) {
    return MakeNode(FindOrCreateElement(element_, path, false));
}

std::string XmlNode::GetText() const {
    return ElementText(*element_);
}

std::string XmlNode::GetString(const std::string& key, const std::string& defaultValue,
                               bool* notFound) const {
    const TiXmlElement* found = FindWithVariants(key, false);
    if (notFound != nullptr) {
        *notFound = found == nullptr;
    }
    return found != nullptr ? ElementText(*found) : defaultValue;
}

std::string XmlNode::GetStringRequired(const std::string& key) const {
    bool notFound = false;
    std::string text = GetString(key, std::string(), &notFound);
    if (notFound) {
        // Only a missing element throws; a present element with empty text returns the empty
        // string.
        RaiseXmlNodeError(*this, key);
    }
    return text;
}

bool XmlNode::GetBool(const std::string& key, bool defaultValue) const {
    bool notFound = false;
    const std::string text = GetString(key, std::string(), &notFound);
    if (notFound) {
        return defaultValue;
    }
    // Any other text, such as "TRUE", "yes" or empty text, reads as false rather than as the
    // default.
    return text == "true" || text == "True" || text == "1";
}

int XmlNode::GetInt(const std::string& key, int defaultValue) const {
    bool notFound = false;
    const std::string text = GetString(key, std::string(), &notFound);
    int value = defaultValue;
    // The default is returned both when the element is missing and when StringToInt reports
    // failure.
    return !notFound && StringToInt(text, value) ? value : defaultValue;
}

float XmlNode::GetFloat(const std::string& key, float defaultValue) const {
    bool notFound = false;
    const std::string text = GetString(key, std::string(), &notFound);
    float value = defaultValue;
    return !notFound && StringToFloat(text, value) ? value : defaultValue;
}

std::string XmlNode::GetAttribute(const std::string& name, const std::string& defaultValue,
                                  bool* notFound) const {
    const std::string* value = element_->Attribute(name);
    if (notFound != nullptr) {
        *notFound = value == nullptr;
    }
    return value != nullptr ? *value : defaultValue;
}

int XmlNode::GetIntAttribute(const std::string& name, int defaultValue) const {
    const std::string* text = element_->Attribute(name);
    int value = defaultValue;
    return text != nullptr && StringToInt(*text, value) ? value : defaultValue;
}

bool XmlNode::HasAttributes() const {
    return element_->FirstAttribute() != nullptr;
}

void XmlNode::SetBool(const std::string& path, bool value) {
    SetText(path, BoolToString(value));
}

void XmlNode::SetInt(const std::string& path, int value) {
    SetText(path, IntToString(value));
}

void XmlNode::SetFloat(const std::string& path, float value) {
    SetText(path, FloatToString(value));
}

void XmlNode::SetString(const std::string& path, const std::string& value) {
    SetText(path, value);
}

void XmlNode::CopyContentTo(XmlNode& destination) const {
    CopyContent(*element_, *destination.element_);
}

RefCounterPtr<XmlNode> XmlNode::MakeNode(TiXmlElement* element) const {
    // Children of children still point at the root rather than at the node that made them, keeping
    // one owner per document.
    XmlNode* owner = owner_ != nullptr ? owner_.Get() : const_cast<XmlNode*>(this);
    return RefCounterPtr<XmlNode>(new XmlNode(element, owner));
}

TiXmlElement* XmlNode::FindWithVariants(const std::string& key, bool expandOperatingSystem) const {
    const KeyVariantSuffixes& suffixes = GetKeyVariantSuffixes();
    std::string withSuffix;
    std::string without;
    // A key with "{ff}" never tries "{os}": with "_PC", "Size{ff}" looks up "Size_PC", then
    // "Size".
    if (ExpandFormFactorWildcard(key, suffixes.GetFormFactorSuffix(), withSuffix, without)) {
        TiXmlElement* found = FindElement(element_, withSuffix);
        return found != nullptr ? found : FindElement(element_, without);
    }
    if (expandOperatingSystem) {
        const std::string expanded = ExpandOperatingSystemWildcard(key, suffixes.GetOperatingSystemSuffix());
        // When the key has no "{os}", the expansion equals the key and the extra lookup is
        // skipped. A miss on the expanded key falls back to the literal key below.
        if (expanded != key) {
            if (TiXmlElement* found = FindElement(element_, expanded)) {
                return found;
            }
        }
    }
    return FindElement(element_, key);
}

void XmlNode::SetText(const std::string& path, const std::string& text) {
    ReplaceText(*FindOrCreateElement(element_, path, true), text);
}

void RaiseXmlNodeError(const XmlNode& node, const std::string& key) {
    std::ostringstream message;
    message << "XML node error: " << node.GetPath() << ". Missing or invalid child: " << key;
    ThrowException(message);
}

// An explicit stack replaces recursion, so a deep document does not use up call stack. The element
// itself is never counted, and null gives 0. A root with two children of three each counts 2, or 8
// when recursive.
int CountXmlChildElements(const TiXmlElement* element, bool recursive) {
    int count = 0;
    std::vector<const TiXmlElement*> pending;
    if (element != nullptr) {
        pending.push_back(element);
    }
    while (!pending.empty()) {
        const TiXmlElement* current = pending.back();
        pending.pop_back();
        for (const TiXmlElement* child = current->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            ++count;
            if (recursive) {
                pending.push_back(child);
            }
        }
    }
    return count;
}

}  // namespace kol
