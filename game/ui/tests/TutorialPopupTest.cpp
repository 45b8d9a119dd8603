/*
 * Checks the tutorial popup on the shared popup test bed. Each test builds one template popup from
 * the bed's context and state, then shows a copy of it through ShowTutorialPopup with a direction
 * and the tutorial id "howtoplay_a". The cases cover how the template's insets and centre shift
 * place the popup so that the one enabled arrow's tip lands on the target, and the refusal of
 * directions beyond one step. They also cover the message and its options, the don't-show box
 * written to the player's state at deactivation, the voice sound, when a close takes effect,
 * placement that follows a binding, and reload. Each test keeps its own order of Show, SetInLoop
 * and SetActive calls, because closing and the state write only happen at those points.
 */
#include "game/ui/TutorialPopup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TText.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/PositionBindingTObject.h"
#include "game/ui/WindowPixelMapping.h"
#include "game/ui/tests/GamePopupTestBed.h"

namespace Ombrion {
namespace {

// A target the test moves, which counts its users.
class MovingBinding : public UIBinding {
public:
    // Returns the field the test writes, so each popup Update reads the newest target.
    kol::FloatPoint GetPosition() const override { return position; }
    // Counts calls and hands back the fixed token 7, which the binding test expects to get back
    // through Detach.
    int Attach() override {
        ++attached;
        return 7;
    }
    // Records every token, so a test can check that detaching happened exactly once and with the
    // token Attach gave.
    void Detach(int token) override { detachedTokens.push_back(token); }

    kol::FloatPoint position{300.0f, 200.0f};
    int attached = 0;
    std::vector<int> detachedTokens;
};

class TutorialPopupTest : public testing::GamePopupTestBed {
protected:
    // Built once per test from the bed's context and state pointers; every Show works from a copy
    // of this template.
    TutorialPopupTest()
        : template_(
              kol::MakeRef<TutorialPopup>(bed.GetContextPtr(), bed.GetStatePtr(), kol::ProgressInfo())) {}

    // The sound comes first in ShowTutorialPopup's arguments; it is empty unless a test passes
    // one.
    kol::RefCounterPtr<TutorialPopup> Show(const ArrowDirection& direction,
                                           const std::string& sound = "") const {
        return ShowTutorialPopup(sound, direction, *template_, "howtoplay_a");
    }
    // Searches nested objects too and yields null when no object of that name exists at any depth.
    static kol::TObject* Find(const TutorialPopup& popup, const std::string& name) {
        kol::RefCounterPtr<kol::TObject> object;
        return popup.GetObjects().FindObjectRecursive(name, object) ? object.Get() : nullptr;
    }
    // Averages opposite edges; for example {0, 0, 200, 100} gives (100, 50).
    static kol::FloatPoint CentreOf(const kol::FloatRect& rect) {
        return {(rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f};
    }

    kol::RefCounterPtr<TutorialPopup> template_;
};

TEST_F(TutorialPopupTest, TheTemplateReadsItsInsetsInTheOrderLeftRightTopBottom) {
    EXPECT_EQ(template_->GetBlankFrame(), (kol::FloatRect{10.0f, 30.0f, 20.0f, 40.0f}));
    EXPECT_EQ(template_->GetBlankFrameDiagonal(), (kol::FloatRect{5.0f, 7.0f, 6.0f, 8.0f}));
    EXPECT_EQ(template_->GetYCenterShift(), 15.0f);
    // The copy carries over both frames and the centre shift but starts with no binding.
    const kol::RefCounterPtr<TutorialPopup> copy =
        kol::MakeRef<TutorialPopup>(*template_, kol::ProgressInfo());
    EXPECT_EQ(copy->GetBlankFrame(), template_->GetBlankFrame());
    EXPECT_EQ(copy->GetBlankFrameDiagonal(), template_->GetBlankFrameDiagonal());
    EXPECT_EQ(copy->GetYCenterShift(), 15.0f);
    EXPECT_EQ(copy->GetBinding(), nullptr);
}

// The popup is 200 x 100 and every arrow 30 x 20. Worked out by hand:
// (1, 0): cx = 1 - (right 20 - 30) / 200, cy = 0.5 - shift 15 / 100;
// (1, 1): diagonal, cx = 1 - (right 6 - 30) / 200, cy = 1 - (bottom 8 - 20) / 100;
// (0, 0): cx = 0.5, cy = 0.5 - 15 / 100;
// (-1, -1): diagonal, cx = 0 + (left 5 - 30) / 200, cy = 0 + (top 7 - 20) / 100;
// (0, 1): cx = 0.5, cy = 1 - (bottom 40 - 20) / 100;
// (-1, 0): cx = 0 + (left 10 - 30) / 200, cy = 0.35.
TEST_F(TutorialPopupTest, TheCentrePutsTheArrowsTipOnTheTarget) {
    // The centre is a fraction of the popup's size, and the arrow position is in popup pixels; a
    // null arrow means that no arrow may be enabled.
    const struct {
        ArrowDirection direction;
        kol::FloatPoint centre;
        const char* arrow;
        kol::FloatPoint arrowPosition;
    } cases[] = {
        {{1, 0}, {1.05f, 0.35f}, "ArrowP0", {200.0f, 50.0f}},
        {{1, 1}, {1.12f, 1.12f}, "ArrowPP", {200.0f, 100.0f}},
        {{0, 0}, {0.5f, 0.35f}, nullptr, {}},
        {{-1, -1}, {-0.125f, -0.13f}, "ArrowMM", {0.0f, 0.0f}},
        {{0, 1}, {0.5f, 0.8f}, "Arrow0P", {100.0f, 100.0f}},
        {{-1, 0}, {-0.1f, 0.35f}, "ArrowM0", {0.0f, 50.0f}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.direction.x) + "," + std::to_string(entry.direction.y));
        const kol::RefCounterPtr<TutorialPopup> popup = Show(entry.direction);
        const kol::FloatRect bounds = popup->GetBounds();
        // The centre fractions below assume this exact 200 x 100 size, so a different size stops
        // the loop for that case.
        ASSERT_EQ(bounds.right - bounds.left, 200.0f);
        ASSERT_EQ(bounds.bottom - bounds.top, 100.0f);
        // A tolerance is used because fractions such as 0.35 and -0.13 are not exact in float.
        EXPECT_NEAR(popup->GetPlacement().center.x, entry.centre.x, 1e-5f);
        EXPECT_NEAR(popup->GetPlacement().center.y, entry.centre.y, 1e-5f);
        EXPECT_EQ(popup->GetDirection(), entry.direction);
        EXPECT_EQ(popup->GetTutorialId(), "howtoplay_a");
        // All eight arrows must exist even when hidden; at most one of them is enabled.
        for (const char* name :
             {"ArrowMM", "ArrowM0", "ArrowMP", "Arrow0M", "Arrow0P", "ArrowPM", "ArrowP0", "ArrowPP"}) {
            kol::TObject* arrow = Find(*popup, name);
            ASSERT_NE(arrow, nullptr) << name;
            // An arrow counts as shown only when its name equals the case's arrow; for (0, 0)
            // every arrow must be disabled.
            const bool shown = entry.arrow != nullptr && std::string(name) == entry.arrow;
            EXPECT_EQ(arrow->IsEnabled(), shown) << name;
            if (shown) {
                // For (1, 0) this is (200, 50), the middle of the right edge of the 200 x 100
                // popup.
                const kol::FloatPoint position = arrow->GetGraphic()->GetPlacement().positions[0];
                EXPECT_EQ(position.x, entry.arrowPosition.x);
                EXPECT_EQ(position.y, entry.arrowPosition.y);
            }
        }
    }
}

TEST_F(TutorialPopupTest, TheArrowIsNamedAfterItsDirection) {
    const struct {
        ArrowDirection direction;
        const char* name;
    } cases[] = {{{-1, 0}, "ArrowM0"}, {{1, 1}, "ArrowPP"}, {{0, -1}, "Arrow0M"}, {{1, -1}, "ArrowPM"}};
    for (const auto& entry : cases) {
        EXPECT_EQ(TutorialPopup::GetArrowName(entry.direction), entry.name);
    }
}

TEST_F(TutorialPopupTest, ADirectionBeyondOneStepIsRefused) {
    // Both a step too large (2) and one too far negative (-3) are refused, on either axis; the
    // message names both axes, for example "not 0, -3.".
    for (const ArrowDirection direction : {ArrowDirection{2, 0}, ArrowDirection{0, -3}}) {
        EXPECT_EQ(kol::testing::ThrownMessage([&] { Show(direction); }),
                  "A tutorial arrow's direction is -1, 0 or 1 on each axis, not " +
                      std::to_string(direction.x) + ", " + std::to_string(direction.y) + ".");
    }
}

TEST_F(TutorialPopupTest, TheMessageIsTheTutorialTextWithoutHeaderOrButtonsAndAClickOutsideCloses) {
    // The sound argument goes into the message unchanged, while the header stays empty and the
    // buttons list stays empty.
    const kol::RefCounterPtr<TutorialPopup> popup = Show({1, 0}, "Ding");
    EXPECT_EQ(popup->GetMessage().message, "Swap two balls.");
    EXPECT_EQ(popup->GetMessage().header, "");
    EXPECT_TRUE(popup->GetMessage().buttons.empty());
    EXPECT_EQ(popup->GetMessage().sound, "Ding");
    EXPECT_EQ(popup->GetOptions(),
              kol::MessageScreen::kClaimHitsInside | kol::MessageScreen::kCloseOnClickOutside);
}

TEST_F(TutorialPopupTest, DontShowSetsThePlayersTutorialSwitchWhenThePopupGoes) {
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked);
        // The state starts opposite to what the box will give, so the write at deactivation can be
        // seen.
        bed.GetState().SetTutorialDisabled(!checked);
        const kol::RefCounterPtr<TutorialPopup> popup = Show({0, 0});
        kol::RefCounterPtr<kol::TCheckBox> dontShow;
        ASSERT_TRUE(popup->GetObjects().FindObject("DontShow", dontShow));
        popup->SetActive(true);
        dontShow->SetChecked(checked);
        // Ticking the box while active leaves the player's state as it was.
        EXPECT_EQ(bed.GetState().IsTutorialDisabled(), !checked);
        popup->SetActive(false);
        // Only deactivation copies the box into the state: ticked disables the tutorial, unticked
        // enables it.
        EXPECT_EQ(bed.GetState().IsTutorialDisabled(), checked);
    }
}

TEST_F(TutorialPopupTest, TheVoiceOfTheTutorialPlaysWhileActiveAndIsCutOffAtClose) {
    const kol::RefCounterPtr<TutorialPopup> popup = Show({0, 0});
    // The voice starts once the popup is shown and active; its event is named after the tutorial
    // id.
    popup->Show(0);
    popup->SetActive(true);
    // Held in a reference of its own, so it can still be checked after the popup lets go of it.
    const kol::RefCounterPtr<kol::CadiSound> voice(popup->GetVoiceSound());
    ASSERT_TRUE(IsPlaying(voice.Get()));
    EXPECT_EQ(voice->GetEventName(), "howtoplay_a");
    // The loop flag is needed before the close, since a close outside the loop is ignored.
    popup->SetInLoop(true);
    popup->CloseWithResult({});
    popup->SetActive(false);
    EXPECT_TRUE(voice->IsStopped());
    EXPECT_EQ(popup->GetVoiceSound(), nullptr);
}

TEST_F(TutorialPopupTest, ACloseActsOnlyWhileThePopupsLoopRunsAndOnlyOnce) {
    const kol::RefCounterPtr<TutorialPopup> popup = Show({0, 0});
    popup->Show(0);
    // Outside the loop the close does nothing: the popup stays shown and the result keeps its
    // default.
    popup->CloseWithResult({kol::ModalResult::kOk, std::string()});
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->GetResult(), kol::ModalResult{});

    popup->SetInLoop(true);
    // Inside the loop a click inside closes with kOk and an empty string.
    popup->OnClickInside({});
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(popup->GetResult(), (kol::ModalResult{kol::ModalResult::kOk, std::string()}));
    // A button, or Escape, after the click inside closed it.
    popup->CloseWithResult(kol::ModalResult::MakeCommand("OK"));
    popup->OnKeyDown(nullptr, kol::kKeyEscape);
    EXPECT_EQ(popup->GetResult(), (kol::ModalResult{kol::ModalResult::kOk, std::string()}));
    popup->SetInLoop(false);
    // After the loop ends, a further close also leaves the first result.
    popup->CloseWithResult({});
    EXPECT_EQ(popup->GetResult(), (kol::ModalResult{kol::ModalResult::kOk, std::string()}));
}

TEST_F(TutorialPopupTest, APopupPlacedByABindingFollowsItsTargetAndDetachesWhenItGoes) {
    const kol::RefCounterPtr<TutorialPopup> popup = Show({0, 0});
    const auto binding = kol::MakeRef<MovingBinding>();
    // Placing at a binding clears both anchors; the offset {4, -6} shifts the popup from the
    // mapped target.
    popup->PlaceAtBinding(binding, {4.0f, -6.0f});
    const kol::ObjectPlacement& placement = popup->GetPlacement();
    EXPECT_EQ(placement.horizontalAnchor, kol::kAnchorNone);
    EXPECT_EQ(placement.verticalAnchor, kol::kAnchorNone);
    const auto expectAtTarget = [&] {
        const kol::FloatPoint target = MapWindowPointToScreen(*popup, binding->position);
        const kol::FloatRect bounds = popup->GetBounds();
        // Centred across, the centre shift of 15 down, moved by the offset.
        EXPECT_NEAR(CentreOf(bounds).x, target.x + 4.0f, 1.0f);
        EXPECT_NEAR(CentreOf(bounds).y, target.y - 6.0f + 15.0f, 1.0f);
    };
    expectAtTarget();
    // Activation attaches exactly once, however many updates follow.
    popup->SetActive(true);
    EXPECT_EQ(binding->attached, 1);
    // The target moves to (420, 200) and then to (380, 290), and each Update must follow it.
    for (const kol::FloatPoint step : {kol::FloatPoint{120.0f, 0.0f}, kol::FloatPoint{-40.0f, 90.0f}}) {
        binding->position = {binding->position.x + step.x, binding->position.y + step.y};
        popup->Update();
        expectAtTarget();
    }
    popup->SetActive(false);
    // Deactivation detaches with the token Attach returned and drops the binding.
    EXPECT_EQ(binding->detachedTokens, std::vector<int>{7});
    EXPECT_EQ(popup->GetBinding(), nullptr);
}

TEST_F(TutorialPopupTest, PlaceAtSetsThePlacementWithoutABinding) {
    const kol::RefCounterPtr<TutorialPopup> popup = Show({0, 0});
    // The translation {3, 4} is stored in the placement's first translation, together with the
    // given anchors.
    popup->PlaceAt({3.0f, 4.0f}, {0.0f, 0.0f}, kol::kAnchorHorizontalMiddle, kol::kAnchorVerticalMiddle);
    const kol::ObjectPlacement& placement = popup->GetPlacement();
    EXPECT_EQ(placement.translations[0].x, 3.0f);
    EXPECT_EQ(placement.translations[0].y, 4.0f);
    EXPECT_EQ(placement.horizontalAnchor, kol::kAnchorHorizontalMiddle);
    EXPECT_EQ(placement.verticalAnchor, kol::kAnchorVerticalMiddle);
    EXPECT_EQ(popup->GetBinding(), nullptr);
    const kol::FloatRect window = popup->GetWindowBounds();
    // With middle anchors the popup's centre sits 3 pixels right of the window's centre.
    EXPECT_NEAR(CentreOf(popup->GetBounds()).x, CentreOf(window).x + 3.0f, 1.0f);
}

// The popup follows a control of another screen, which its owner lets go of
// while the popup is open: the binding keeps both, so the popup reads no
// freed memory (AddressSanitizer) and goes on following the control.
TEST_F(TutorialPopupTest, ThePopupOutlivesTheScreenAndControlItFollows) {
    // Describes a screen "Board" holding one image "Cell" at left+500, top+300.
    WriteProject(
        "<Screens><Board><TImage><Cell><Source>gfx/arrow</Source><Position>left+500,top+300</Position>"
        "</Cell></TImage></Board></Screens>");
    auto board = kol::MakeRef<kol::TScreen>(
        bed.GetContextPtr(),
        kol::ScreenDescription::Find("project/Screens/Board", kol::ScreenKind::Screen, nullptr),
        kol::ProgressInfo());
    kol::RefCounterPtr<kol::TObject> cell;
    ASSERT_TRUE(board->GetObjects().FindObject("Cell", cell));
    // The binding wraps the cell, so it reads the control's position on every call.
    auto binding = kol::MakeRef<DefaultUIBinding>(kol::MakeRef<PositionBindingTObject>(cell));
    // Read before the references are dropped, so the later check compares against where the
    // control was.
    const kol::FloatPoint target = binding->GetPosition();

    const kol::RefCounterPtr<TutorialPopup> popup = Show({1, 0});
    popup->PlaceAtBinding(binding, {});
    // After these resets the popup's binding is the only holder left for the binding, the cell and
    // the board.
    binding.Reset();
    cell.Reset();
    board.Reset();

    popup->Show(0);
    popup->SetInLoop(true);
    popup->SetActive(true);
    // Three updates make the popup read the binding several times after the board is released.
    for (int frame = 0; frame < 3; ++frame) {
        popup->Update();
    }
    const kol::FloatRect bounds = popup->GetBounds();
    // The arrow's tip (the popup's right edge less the inset and plus the arrow) on the control.
    EXPECT_NEAR(MapScreenPointToWindow(*popup, {bounds.right - 20.0f + 30.0f, 0.0f}).x, target.x, 2.0f);
    // The click inside closes the popup, and deactivation then releases the binding.
    popup->OnClickInside({});
    popup->SetActive(false);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(popup->GetBinding(), nullptr);
}

TEST_F(TutorialPopupTest, AReloadBuildsTheSameTutorialAtTheSamePlace) {
    // Held through a screen pointer, which Reload replaces; the test checks the swap by comparing
    // addresses.
    kol::ScreenRefCounterPtr<TutorialPopup> popup(Show({1, 1}));
    // Placed at a fixed point with no anchors, so the bounds before and after the reload can be
    // compared exactly.
    popup->PlaceAt({}, {400.0f, 300.0f}, kol::kAnchorNone, kol::kAnchorNone);
    const kol::FloatRect bounds = popup->GetBounds();
    TutorialPopup* const first = popup.Get();
    popup->Reload(kol::ProgressInfo());
    ASSERT_NE(popup.Get(), first);
    EXPECT_EQ(popup->GetTutorialId(), "howtoplay_a");
    EXPECT_EQ(popup->GetDirection(), (ArrowDirection{1, 1}));
    EXPECT_EQ(popup->GetBounds(), bounds);
}

}  // namespace
}  // namespace Ombrion
