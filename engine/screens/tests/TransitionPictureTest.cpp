// Draws screens in the middle of their transitions through the Direct3D 8
// back end over the software device and compares the pictures byte for byte
// with the references in tests/data. After a change to the drawing on
// purpose, rewrite them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/screens/kol_screens_tests --gtest_filter='TransitionPictureTest.*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/screens/tests/TransitionTestSupport.h"

namespace kol::impl {
namespace {

using testing::TracedScreen;

constexpr Color kNight{20, 30, 90, 255};
constexpr Color kOrange{240, 140, 20, 255};
constexpr Color kMeadow{40, 150, 60, 255};
constexpr Color kIvory{250, 245, 225, 255};
constexpr Color kCrimson{200, 30, 50, 255};

class TransitionPictureTest : public testing::TransitionTest {
protected:
    void SetUp() override { MakeContext(testing::TestRenderer::SoftwareDirect3D8); }

    // A: night blue with an orange square on the left.
    RefCounterPtr<TracedScreen> AddScreenA(const std::string& close) {
        RefCounterPtr<TracedScreen> a = MakeScreen("A", "None", close, 1.0f);
        a->rects = {{{0, 0, 800, 600}, kNight}, {{80, 200, 280, 400}, kOrange}};
        return a;
    }
    // B: meadow green with an ivory bar on the right.
    RefCounterPtr<TracedScreen> AddScreenB(const std::string& open) {
        RefCounterPtr<TracedScreen> b = MakeScreen("B", open, "None", 1.0f);
        b->rects = {{{0, 0, 800, 600}, kMeadow}, {{560, 60, 680, 540}, kIvory}};
        return b;
    }

    // Updates as the main loop does, a quarter second each; the first
    // present starts the clocks of transitions made since the last one.
    void Update(TransitionSequence& sequence, int times) {
        AdvanceClocks(0.0f);
        for (int i = 0; i < times; ++i) {
            AdvanceClocks(0.25f);
            sequence.Update();
        }
    }

    void ExpectPicture(const std::string& name, const std::vector<TransitionSequence*>& drawn) {
        auto& renderer = static_cast<DXRenderer&>(*context_->GetRenderer());
        ASSERT_TRUE(renderer.BeginFrame());
        // Grey under everything, so that what a transition leaves uncovered shows.
        renderer.Clear({64, 64, 64, 255});
        for (TransitionSequence* sequence : drawn) {
            sequence->Render();
        }
        renderer.EndFrame();
        testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/" + name,
                                        testing::ReadDXBackBuffer(renderer));
    }
};

// Half way through a cross-fade: A at half strength under B at half strength.
TEST_F(TransitionPictureTest, CrossFadeAtItsMidpoint) {
    const auto sequence = MakeRef<TransitionSequence>(context_, AddScreenA("Fade"), nullptr);
    Update(*sequence, 1);
    sequence->SetScreen(AddScreenB("Fade"), nullptr, nullptr);
    Update(*sequence, 2);
    ExpectPicture("cross_fade_midpoint.png", {sequence.Get()});
}

// A fade through black: A half covered, then the darkest frame, where A is
// fully covered and B not begun.
TEST_F(TransitionPictureTest, FadeThroughBlack) {
    const auto sequence = MakeRef<TransitionSequence>(context_, AddScreenA("FadeBlack"), nullptr);
    Update(*sequence, 1);
    sequence->SetScreen(AddScreenB("FadeBlack"), nullptr, nullptr);
    Update(*sequence, 2);
    ExpectPicture("fade_black_half.png", {sequence.Get()});
    Update(*sequence, 2);
    ExpectPicture("fade_black_darkest.png", {sequence.Get()});
}

// A popup half the window's width, centred, half way into its slide from the
// right, over the main screen.
TEST_F(TransitionPictureTest, PopupSlidingInFromTheRightAtHalfTime) {
    const auto main = MakeRef<TransitionSequence>(context_, AddScreenA("None"), nullptr);
    RefCounterPtr<TracedScreen> popup = MakeScreen("P", "MoveRight", "MoveRight", 1.0f);
    popup->bounds = FloatRect{200, 150, 600, 450};
    popup->rects = {{*popup->bounds, kIvory}, {{220, 170, 580, 430}, kCrimson}};
    const auto popups = MakeRef<TransitionSequence>(context_, popup, nullptr);
    Update(*main, 1);
    Update(*popups, 2);
    ExpectPicture("popup_move_right_half.png", {main.Get(), popups.Get()});
}

}  // namespace
}  // namespace kol::impl
