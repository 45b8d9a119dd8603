/*
 * Enumerates the visible children of a settings node lazily: Next calls Step until IsVisible
 * accepts the current element, then wraps that element alone as a node whose parent is the
 * enumerated node.
 */
#include "engine/core/resources/SettingsNodeEnumerator.h"

namespace kol {

SettingsNodeEnumerator::SettingsNodeEnumerator(SettingsNode* node) : node_(node) {}

bool SettingsNodeEnumerator::Next(RefCounterPtr<SettingsNode>& out) {
    for (Step(); current_; Step()) {
        if (IsVisible(*current_)) {
            out = RefCounterPtr<SettingsNode>(new SettingsNode({current_}, node_.Get()));
            return true;
        }
    }
    return false;
}

void SettingsNodeEnumerator::Step() {
    if (!started_) {
        started_ = true;
        // Only the first of the node's elements supplies children, so fallback elements are never
        // walked; a node with no elements ends the enumeration at once.
        current_ = node_->nodes_.empty() ? nullptr : node_->nodes_.front()->GetFirstChildElement();
        return;
    }
    if (current_) {
        current_ = current_->GetNextSiblingElement();
    }
}

bool SettingsNodeEnumerator::IsVisible(const XmlNode& element) const {
    if (!element.HasAttributes()) {
        return true;
    }
    SettingsAttributeFilter* filter = node_->FindAttributeFilter();
    return filter == nullptr || filter->Accept(element);
}

}  // namespace kol
