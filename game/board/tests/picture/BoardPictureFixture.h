#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/base/RefCounter.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/screen/MatchScreen.h"
#include "game/board/screen/MatchScreenStyler.h"
#include "game/board/screen/PlainBoardStyler.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {

// The length of every frame the picture tests run.
inline constexpr float kPictureFrame = 0.02f;

// Frames of kPictureFrame that make up the seconds; fails unless they do exactly.
int FramesOf(float seconds);

// Puts the symbols on the board's real cells, one text a row from y = 1 in
// the letters of testing::Paint (lower case on a chain of the level file).
void PutSymbols(Field& field, const std::vector<std::string>& rows);

// The first drawer of the field, layer by layer, that is a Drawer and passes
// the test (when one is given); null for none.
template <typename Drawer>
Drawer* FindDrawer(const FieldDrawer& field, const std::function<bool(const Drawer&)>& test = {}) {
    for (int layer = 0; layer < FieldDrawer::kLayerCount; ++layer) {
        for (const kol::RefCounterPtr<CellDrawer>& drawer : field.GetLayer(layer)) {
            auto* found = dynamic_cast<Drawer*>(drawer.Get());
            if (found != nullptr && (!test || test(*found))) {
                return found;
            }
        }
    }
    return nullptr;
}

// The shipped match screen over a level of tests/data, drawn through the
// Direct3D 8 back end over the software device, frame by frame of fixed
// length, and compared byte for byte with references in tests/data. The
// engine's generator is seeded with 1 before the logic is made, the logic's
// own with 7.
class BoardPictureFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Builds the screen over the level with the symbols put on its board; the
    // styler builds the board up (and draws its frame) and outlives the screen.
    // False, with a failure giving the engine's message, when the screen
    // cannot be built (data it needs is missing).
    bool ShowBoard(const std::string& level, const std::vector<std::string>& symbols,
                   MatchScreenStyler& styler);
    bool ShowBoard(const std::string& level, const std::vector<std::string>& symbols) {
        return ShowBoard(level, symbols, plainStyler_);
    }

    void RunFrame();
    void RunFrames(int count);
    // Runs frames until the condition holds; false, with a failure naming
    // what did not come, after the limit.
    bool RunFramesUntil(const std::string& what, const std::function<bool()>& condition, int limit = 500);
    // A time of the match screen's "Properties"; 1 when it has none.
    float GetTime(const std::string& name) const;
    // The screen's settings section below the match screen's "Properties".
    kol::RefCounterPtr<kol::SettingsNode> GetProperties(const std::string& section) const;
    void ExpectPicture(const std::string& name);

    MatchLogic& GetLogic() const { return *logic_; }
    MatchScreen& GetScreen() const { return *screen_; }
    FieldDrawer& GetFieldDrawer() const { return screen_->GetFieldDrawer(); }

private:
    std::unique_ptr<ShippedPanelBed> bed_;
    kol::RandomGenerator random_{7};
    PlainBoardStyler plainStyler_;
    kol::RefCounterPtr<MatchLogic> logic_;
    kol::RefCounterPtr<MatchScreen> screen_;
};

}  // namespace Ombrion::testing
