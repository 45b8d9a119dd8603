/*
 * Fills a screen's open or close transition description from a child of its settings and resolves
 * the kind through the built-in name table.
 */
#include "engine/screens/ScreenTransitionDescription.h"

#include "engine/screens/Screen.h"
#include "engine/screens/ScreenTransitionType.h"

namespace kol {

void ReadScreenTransitionSettings(SettingsNode& screenSettings, size_t index,
                                  ScreenTransitionDescription& description) {
    RefCounterPtr<SettingsNode> node;
    // Any index other than the close one reads the open child first.
    const char* own = index == Screen::kCloseTransition ? "CloseTransition" : "OpenTransition";
    if (!screenSettings.GetChild(own, true, node) && !screenSettings.GetChild("Transition", true, node)) {
        return;
    }
    // The old node is dropped first, so that a built-in kind read over a custom one keeps no stale
    // settings.
    description.settings.Reset();
    description.typeName = node->GetString("Type");
    description.type = GetScreenTransitionType(description.typeName);
    description.duration = node->GetFloat("Duration", 0.0f);
    if (description.type == kScreenTransitionCustom) {
        description.settings = node;
    }
}

}  // namespace kol
