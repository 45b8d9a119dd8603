// Draws the shipped story and tutorial popups through the Direct3D 8 back end
// over the software device and compares the pictures byte for byte with the
// references in tests/data. After a change to the drawing, the layouts or the
// art on purpose, rewrite them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/ui/ombrion_ui_tests --gtest_filter='PopupPicture*'
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/TScreen.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/PopupTransitionFactory.h"
#include "game/ui/PositionBindingTObject.h"
#include "game/ui/StoryPopup.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

// A small screen of the game's blue background with a button on its left.
constexpr const char* kBoardScreen =
    "<Board><BackgroundColor>2A3A78</BackgroundColor><TButton><Play><Source>gfx/button</Source>"
    "<Position>left+160,top+420</Position><Center>0.5,0.5</Center></Play></TButton></Board>";

class PopupPictureTest : public ::testing::Test {
protected:
    static std::string Reference(const std::string& name) {
        return std::string(KOL_TEST_DATA_DIR) + "/" + name;
    }

    // The tutorial "howtoplay_match" from the shipped template, its arrow of
    // the direction on the board's button, moved by the offset.
    kol::RefCounterPtr<TutorialPopup> ShowAtButton(kol::TScreen& board, const ArrowDirection& direction,
                                                   const kol::FloatPoint& offset) const {
        const auto pattern =
            kol::MakeRef<TutorialPopup>(bed.GetContextPtr(), bed.GetStatePtr(), kol::ProgressInfo());
        const kol::RefCounterPtr<TutorialPopup> popup =
            ShowTutorialPopup(std::string(), direction, *pattern, "howtoplay_match");
        kol::RefCounterPtr<kol::TObject> button;
        EXPECT_TRUE(board.GetObjects().FindObject("Play", button));
        popup->PlaceAtBinding(kol::MakeRef<DefaultUIBinding>(kol::MakeRef<PositionBindingTObject>(button)),
                              offset);
        board.Update();
        popup->Update();
        return popup;
    }

    testing::ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
};

TEST_F(PopupPictureTest, TheIntroStory) {
    const auto story = kol::MakeRef<StoryPopup>("Intro", bed.GetContextPtr(), kol::ProgressInfo());
    story->Update();
    kol::testing::ExpectReferencePicture(Reference("story_popup.png"), bed.Draw([&] { story->Render(); }));
}

// The arrow on the popup's left points at the right end of the button, which is 200 wide.
TEST_F(PopupPictureTest, ATutorialPointingLeftAtAButton) {
    bed.WriteScreens(kBoardScreen);
    const kol::RefCounterPtr<kol::TScreen> board = bed.MakeScreen("Board");
    const kol::RefCounterPtr<TutorialPopup> popup = ShowAtButton(*board, {-1, 0}, {104.0f, 0.0f});
    kol::testing::ExpectReferencePicture(Reference("tutorial_popup_left.png"), bed.Draw([&] {
        board->Render();
        popup->Render();
    }));
}

// The arrow at the popup's top-left corner points at the button's middle from below right.
TEST_F(PopupPictureTest, ATutorialPointingUpAndLeftAtAButton) {
    bed.WriteScreens(kBoardScreen);
    const kol::RefCounterPtr<kol::TScreen> board = bed.MakeScreen("Board");
    const kol::RefCounterPtr<TutorialPopup> popup = ShowAtButton(*board, {-1, -1}, {40.0f, 20.0f});
    kol::testing::ExpectReferencePicture(Reference("tutorial_popup_corner.png"), bed.Draw([&] {
        board->Render();
        popup->Render();
    }));
}

// Half of the opening transition's 0.35 seconds: the panel has grown around
// its centre to about 95 % of its size, and it and the text are nearly opaque.
TEST_F(PopupPictureTest, AStoryHalfWayThroughTheGamesPopupTransition) {
    const auto story = kol::MakeRef<StoryPopup>("Intro", bed.GetContextPtr(), kol::ProgressInfo());
    story->Update();
    const kol::ScreenTransitionDescription& description =
        story->GetTransitionDescription(kol::Screen::kOpenTransition);
    ASSERT_EQ(description.typeName, kPopupTransitionName);
    const auto factory = kol::MakeRef<PopupTransitionFactory>();
    kol::RefCounterPtr<kol::ScreenTransition> transition;
    factory->CreateTransition(story, true, nullptr, description.duration, description.settings, transition);
    ASSERT_TRUE(transition);
    // A new clock lets its first present pass without advancing.
    bed.GetContextPtr()->GetRenderer()->AdvanceClocks(0.0f);
    bed.GetContextPtr()->GetRenderer()->AdvanceClocks(description.duration / 2.0f);
    transition->Update();
    EXPECT_FALSE(transition->IsFinished());
    kol::testing::ExpectReferencePicture(Reference("story_popup_transition.png"),
                                         bed.Draw([&] { transition->Render(); }));
}

}  // namespace
}  // namespace Ombrion
