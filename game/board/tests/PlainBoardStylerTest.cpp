/*
 * Tests that PlainBoardStyler chooses the board's build-up or take-down animation and its frame
 * drawer by the animation kind, the logic's minigame flag and whether it reads the screen's
 * sections. One bed carries the sections. Each case makes a fresh screen over a 4 x 4 logic and a
 * styler, then starts an animation and a frame drawer for the kind. It checks the animation's kind
 * and duration and the frame drawer's type.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/RefCounter.h"
#include "game/board/cells/CellDrawerConstructField.h"
#include "game/board/cells/CellDrawerFrameContour.h"
#include "game/board/cells/CellDrawerFrameFade.h"
#include "game/board/screen/PlainBoardStyler.h"
#include "game/board/tests/MatchScreenTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;

// Each section tells itself apart by its duration.
const std::string kSections =
    "<FieldAppears><Duration>2</Duration></FieldAppears>"
    "<MinigameFieldAppears><Duration>3</Duration></MinigameFieldAppears>"
    "<FieldSolvedDisappears><Duration>1.5</Duration></FieldSolvedDisappears>"
    "<FieldLostDisappears><Duration>1.25</Duration></FieldLostDisappears>";

// With the screen's sections the build-up and take-down read the match
// screen's own section of their kind, and the frame is drawn in when the
// board appears and faded otherwise; without a section, or by default, the
// animation has its defaults and there is no frame.
TEST(PlainBoardStylerTest, TheScreensSectionsGiveEachKindItsAnimationAndFrame) {
    // The minigame build-up reads MinigameFieldAppears (3 s), not FieldAppears (2 s), while the
    // minigame lost take-down still reads FieldLostDisappears. The kind 3 gets duration 0 and no
    // frame even with the sections, and Sections::None gives those defaults for every kind.
    const struct {
        PlainBoardStyler::Sections sections;
        bool minigame;
        int32_t kind;
        float duration;
        const char* frame;
    } cases[] = {
        {PlainBoardStyler::Sections::FromScreen, false, kFieldAppear, 2.0f, "contour"},
        {PlainBoardStyler::Sections::FromScreen, true, kFieldAppear, 3.0f, "contour"},
        {PlainBoardStyler::Sections::FromScreen, false, kFieldSolvedDisappear, 1.5f, "fade"},
        {PlainBoardStyler::Sections::FromScreen, true, kFieldLostDisappear, 1.25f, "fade"},
        {PlainBoardStyler::Sections::FromScreen, false, 3, 0.0f, "none"},
        {PlainBoardStyler::Sections::None, false, kFieldAppear, 0.0f, "none"},
        {PlainBoardStyler::Sections::None, false, kFieldSolvedDisappear, 0.0f, "none"},
    };
    // The sections go in as the screen's keys once. Only the screens and stylers change per case.
    testing::MatchScreenTestBed bed("", kSections);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.minigame ? " minigame" : ""));
        const RefCounterPtr<MatchScreen> screen = bed.MakeScreen(testing::MakeMatchLogic(4, 4, c.minigame));
        PlainBoardStyler styler(c.sections);

        const RefCounterPtr<CellDrawer> animation =
            styler.StartFieldAnimation(screen->GetFieldDrawContextPtr(), c.kind);
        // The assertion stops the case before the pointer is used, since every kind must yield a
        // CellDrawerConstructField.
        const auto* construct = dynamic_cast<const CellDrawerConstructField*>(animation.Get());
        ASSERT_NE(construct, nullptr);
        EXPECT_EQ(construct->GetKind(), c.kind);
        EXPECT_FLOAT_EQ(construct->GetDuration(), c.duration);

        const RefCounterPtr<CellDrawer> frame =
            styler.CreateFrameDrawer(screen->GetFieldDrawContextPtr(), c.kind);
        // Classifies the frame drawer as none, contour or fade. Any other type gives "other",
        // which no case expects, so an unexpected drawer fails the check.
        const std::string made = frame == nullptr ? "none"
                                 : dynamic_cast<const CellDrawerFrameContour*>(frame.Get()) != nullptr
                                     ? "contour"
                                 : dynamic_cast<const CellDrawerFrameFade*>(frame.Get()) != nullptr ? "fade"
                                                                                                    : "other";
        EXPECT_EQ(made, c.frame);
    }
}

}  // namespace
}  // namespace Ombrion
