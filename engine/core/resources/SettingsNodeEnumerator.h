#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/core/resources/SettingsNode.h"

namespace kol {

// Walks the child elements of a settings node's own element in document
// order. An element that carries attributes is skipped when the node's
// attribute filter does not accept it.
class SettingsNodeEnumerator : public RefCounter {
public:
    explicit SettingsNodeEnumerator(SettingsNode* node);

    // The next visible child as a node of that element alone, whose parent is
    // the enumerated node; false at the end.
    bool Next(RefCounterPtr<SettingsNode>& out);

private:
    void Step();
    bool IsVisible(const XmlNode& element) const;

    const RefCounterPtr<SettingsNode> node_;
    bool started_ = false;
    RefCounterPtr<XmlNode> current_;
};

}  // namespace kol
