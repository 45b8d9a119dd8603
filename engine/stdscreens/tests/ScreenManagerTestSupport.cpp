/*
 * Gives each popup-layer entry a label, bottom to top, for tests to compare. Each id is looked up
 * as a transition sequence, and its newest node's screen decides the label: "shade" for a shade,
 * otherwise the test's name for that screen. Any entry that is not a sequence, has no newest node
 * or has no name shows as "?".
 */
#include "engine/stdscreens/tests/ScreenManagerTestSupport.h"

#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/stdscreens/ScreenShade.h"

namespace kol::testing {

std::vector<std::string> DescribePopupLayer(const ScreenManager& manager,
                                            const std::map<const Screen*, std::string>& names) {
    std::vector<std::string> layer;
    ScreenList& popups = manager.GetPopupLayer()->GetScreenList();
    for (int32_t id : popups.GetIds()) {
        const auto* sequence = dynamic_cast<const impl::TransitionSequence*>(popups.Find(id));
        if (sequence == nullptr || !sequence->GetNewestNode()) {
            layer.emplace_back("?");
            continue;
        }
        // Only the newest node's screen is read; older nodes of the same sequence do not affect
        // the label.
        const Screen& screen = sequence->GetNewestNode()->GetTransition()->GetScreen();
        if (dynamic_cast<const impl::ScreenShade*>(&screen) != nullptr) {
            layer.emplace_back("shade");
            continue;
        }
        const auto found = names.find(&screen);
        layer.push_back(found != names.end() ? found->second : "?");
    }
    return layer;
}

}  // namespace kol::testing
