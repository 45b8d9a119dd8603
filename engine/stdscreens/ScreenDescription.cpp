/*
 * Looks up a screen's settings node with the defaults element of its kind as fallback, then fixes
 * its kind and attribute filter; FindIn repeats the lookup for a node's own path.
 */
#include "engine/stdscreens/ScreenDescription.h"

#include "engine/core/resources/ResourceLoader.h"

namespace kol {

ScreenDescription ScreenDescription::Find(const std::string& path, ScreenKind kind,
                                          const RefCounterPtr<SettingsAttributeFilter>& filter) {
    // Popups fall back to "TPopup", every other kind to "TScreen".
    const char* defaults = kind == ScreenKind::Popup ? "TPopup" : "TScreen";
    ScreenDescription description;
    description.node = ResourceLoader::GetInstance()->GetSettingsStore()->GetNodeWithFallback(path, defaults);
    description.node->SetAttributeFilter(filter);
    description.kind = kind;
    return description;
}

ScreenDescription ScreenDescription::FindIn(const SettingsNode& node, ScreenKind kind) {
    return Find(node.GetPath(), kind, RefCounterPtr<SettingsAttributeFilter>(node.FindAttributeFilter()));
}

}  // namespace kol
