#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsAttributeFilter.h"
#include "engine/core/resources/SettingsNode.h"

namespace kol {

// Whether a layout describes a full screen or a popup; it chooses the
// element of "framework" that holds the defaults of the kind.
enum class ScreenKind : int32_t {
    Screen = 0,  // "TScreen"
    Popup = 1,   // "TPopup"
};

// The layout of an XML screen: its settings element followed by the defaults
// of its kind. Copied by value; the copies share the node.
struct ScreenDescription {
    // Throws the settings store's error when the path does not exist. The
    // filter (null: none) becomes the node's attribute filter.
    static ScreenDescription Find(const std::string& path, ScreenKind kind,
                                  const RefCounterPtr<SettingsAttributeFilter>& filter);
    // The same lookup for the path of the node, with the node's filter or
    // its nearest ancestor's.
    static ScreenDescription FindIn(const SettingsNode& node, ScreenKind kind);

    std::string GetPath() const { return node->GetPath(); }

    RefCounterPtr<SettingsNode> node;
    ScreenKind kind = ScreenKind::Screen;
};

}  // namespace kol
