#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"

namespace kol {

// Lets the layer that reads a settings node decide about elements that carry
// attributes (screen descriptions use it for variants of their objects). A
// node without a filter of its own uses the nearest ancestor's.
class SettingsAttributeFilter : public RefCounter {
public:
    // Whether an enumerated child element that carries attributes is visible.
    virtual bool Accept(const XmlNode& element) = 0;
    // Told when a value was read and the node's own element or the element
    // that held the value carries attributes; the value is what the reader
    // returns afterwards.
    virtual void OnValueRead(const XmlNode& ownElement, const XmlNode& foundElement, std::string& value) = 0;
};

}  // namespace kol
