#pragma once

#include <string>
#include <vector>

#include "engine/platform/MouseInputEventSource.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol::testing {

// The button tests' data and pointer: looks of 40 x 20 pixels in plain
// colours at "gfx/<name>_<suffix>", and the window's own mouse, whose events
// go through the hit test and the screen to the controls.
class ButtonTest : public UiObjectTest {
protected:
    void SetUp() override { bed.GetScreen().SetActive(true); }

    // One image per suffix ("s", "m", ...), each frames x 40 wide.
    void WriteLooks(const std::string& name, const std::vector<std::string>& suffixes, int frames = 1) const {
        for (const std::string& suffix : suffixes) {
            WriteDataPicture(Data(), "gfx/" + name + "_" + suffix,
                             MakeFilledPicture(40 * frames, 20, ColorOfSuffix(suffix)));
        }
    }
    static Color ColorOfSuffix(const std::string& suffix) {
        if (suffix == "m") {
            return {255, 0, 0, 255};
        }
        if (suffix == "p") {
            return {0, 255, 0, 255};
        }
        if (suffix == "g" || suffix == "d") {
            return {128, 128, 128, 255};
        }
        return {0, 0, 255, 255};
    }

    MouseInputEventSource& Mouse() const { return bed.GetContext().GetWindow()->GetInput().GetMouse(); }
    // The pointer comes in at the point with the given buttons held.
    void EnterAt(int x, int y, bool left = false, bool right = false) const {
        Mouse().UpdateButtons({left, false, right}, x, y);
    }
};

}  // namespace kol::testing
