/*
 * Checks the shipped story and tutorial popups against the shipped data in English and German.
 * Every story's and listed tutorial's text must be found and fit inside its popup. Each of the
 * eight arrows must put its tip on the placed point. A popup bound near a window edge must stay
 * inside the window at both 800 x 600 and 1024 x 768. Popups use the ShippedPanelBed's context and
 * game state, and each tutorial popup is made by ShowTutorialPopup from one pattern popup built
 * per language.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/VideoMode.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/PositionBindingFixed.h"
#include "game/ui/StoryPopup.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

// The language is set on the global resource loader before popups are built, and stays at the last
// entry after a loop ends.
constexpr const char* kLanguages[] = {"EN", "DE"};
// The stories the construction screen opens.
constexpr const char* kStories[] = {"Intro", "Intro_construct", "LastBuilding", "Outro"};
// The how-to-play popups of the adventure, the tool account's and the tools panel's.
constexpr const char* kTutorials[] = {"howtoplay_match",
                                      "howtoplay_tile1",
                                      "howtoplay_tile2",
                                      "howtoplay_tile3",
                                      "howtoplay_chain1",
                                      "howtoplay_chain2",
                                      "howtoplay_energy",
                                      "howtoplay_joker1",
                                      "howtoplay_joker2",
                                      "howtoplay_buildingstone",
                                      "howtoplay_match3",
                                      "howtoplay_minigame",
                                      "howtoplay_noenergy",
                                      "howtoplay_laterboni",
                                      "howtoplay_tool1_normal",
                                      "howtoplay_tool2_timed_normal",
                                      "howtoplay_tool2_zen_normal",
                                      "howtoplay_tool3_normal",
                                      "howtoplay_tool4_normal",
                                      "howtoplay_tool5_normal",
                                      "howtoplay_tool6_normal",
                                      "howtoplay_tool7_normal",
                                      "howtoplay_tool8_normal"};

// Edges are inclusive: an inner rectangle sharing an edge with the outer one counts as contained.
bool Contains(const kol::FloatRect& outer, const kol::FloatRect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// A negative inset grows the rectangle: an inset of -0.5 turns 0..800 into -0.5..800.5, which
// gives the window check its half-unit tolerance.
kol::FloatRect Shrunk(const kol::FloatRect& rect, float inset) {
    return {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
}

// The point of the arrow's bounds that its direction points with.
kol::FloatPoint TipOf(const kol::FloatRect& arrow, int dx, int dy) {
    // A negative step picks the low edge, a positive one the high edge and zero the middle: left
    // 100, right 140 with dx 0 gives x 120.
    const auto along = [](float low, float high, int step) {
        return step < 0 ? low : step > 0 ? high : (low + high) / 2.0f;
    };
    return {along(arrow.left, arrow.right, dx), along(arrow.top, arrow.bottom, dy)};
}

class ShippedPopupsTest : public ::testing::Test {
protected:
    testing::ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
};

// Every story shows a text of its own on the paper, inside the rim, in every language.
TEST_F(ShippedPopupsTest, EveryStorysTextIsThereAndFitsOnThePanel) {
    for (const char* language : kLanguages) {
        kol::ResourceLoader::GetInstance()->SetLanguageId(language);
        for (const char* id : kStories) {
            SCOPED_TRACE(std::string(language) + " " + id);
            const auto story = kol::MakeRef<StoryPopup>(id, bed.GetContextPtr(), kol::ProgressInfo());
            // The voice-over name is "story_" plus the lower-cased id, so "Intro_construct"
            // expects "story_intro_construct".
            EXPECT_EQ(story->GetVoiceOver(), "story_" + kol::ToLowerUtf8(id))
                << "each story speaks its own voice-over";
            kol::RefCounterPtr<kol::TText> message;
            ASSERT_TRUE(story->GetObjects().FindObject("Message", message));
            story->Update();
            const std::string shown = message->GetDisplayText();
            bool found = false;
            // The expected text is looked up through the story's own settings entry, its TextId
            // under StoryData in the project texts, and found reports whether that text exists
            // apart from the returned string.
            const std::string text = kol::GetProjectText(
                "StoryData/" +
                    kol::GetSettings(std::string(StoryPopup::kStoryDataPath) + id)->GetString("TextId"),
                &found);
            EXPECT_TRUE(found);
            EXPECT_EQ(shown, text);
            // size() counts UTF-8 bytes, so this demands more than 40 bytes, not characters.
            EXPECT_GT(shown.size(), 40u);
            // The drawn text's bounds must lie at least 24 units inside each side of the popup's
            // bounds.
            EXPECT_TRUE(
                Contains(Shrunk(story->GetBounds(), 24.0f), message->GetTextGraphic().GetBounds(true)));
        }
    }
}

// Every tutorial text of the adventure and its tools is there in every language and its
// popup, with the check box's caption, fits well inside the window.
TEST_F(ShippedPopupsTest, EveryAdventureTutorialHasItsTextAndFitsTheWindow) {
    for (const char* language : kLanguages) {
        kol::ResourceLoader::GetInstance()->SetLanguageId(language);
        // The pattern is built after the language is set, once per language, and every tutorial
        // popup of that language is made from it.
        const auto pattern =
            kol::MakeRef<TutorialPopup>(bed.GetContextPtr(), bed.GetStatePtr(), kol::ProgressInfo());
        for (const char* id : kTutorials) {
            SCOPED_TRACE(std::string(language) + " " + id);
            bool found = false;
            kol::GetProjectText(std::string("Tutorial/") + id, &found);
            EXPECT_TRUE(found);
            const kol::RefCounterPtr<TutorialPopup> popup = ShowTutorialPopup("", {0, 0}, *pattern, id);
            const kol::FloatRect bounds = popup->GetBounds();
            EXPECT_LT(bounds.bottom - bounds.top, 320.0f);
            kol::RefCounterPtr<kol::TText> caption;
            ASSERT_TRUE(popup->GetObjects().FindObject("DontShowCaption", caption));
            kol::GetTextByQualifiedId(caption->GetTextId(), &found);
            // Printing the caption's text id names the text whose lookup failed.
            EXPECT_TRUE(found) << caption->GetTextId();
            kol::RefCounterPtr<kol::TText> message;
            ASSERT_TRUE(popup->GetObjects().FindObject("Message", message));
            const kol::FloatRect text = message->GetTextGraphic().GetBounds(true);
            // The text ends above the check box's row.
            EXPECT_LT(text.bottom, caption->GetTextGraphic().GetBounds(true).top);
        }
    }
}

// The shipped insets and arrow images put the tip of each of the eight
// arrows on the point the popup is placed at, give or take the tip's
// rounding.
TEST_F(ShippedPopupsTest, EveryArrowsTipLiesOnThePlacedPoint) {
    const auto pattern =
        kol::MakeRef<TutorialPopup>(bed.GetContextPtr(), bed.GetStatePtr(), kol::ProgressInfo());
    const kol::FloatPoint target{500.0f, 380.0f};
    // The two loops give nine directions; skipping 0,0 leaves the eight arrows.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
            const kol::RefCounterPtr<TutorialPopup> popup =
                ShowTutorialPopup("", {dx, dy}, *pattern, "howtoplay_match");
            // The popup is placed at the target with no anchor on either axis, and the arrow named
            // for the direction must then be enabled.
            popup->PlaceAt({}, target, kol::kAnchorNone, kol::kAnchorNone);
            kol::RefCounterPtr<kol::TObject> arrow;
            ASSERT_TRUE(popup->GetObjects().FindObject(TutorialPopup::GetArrowName({dx, dy}), arrow));
            ASSERT_TRUE(arrow->IsEnabled());
            const kol::FloatRect bounds = arrow->GetGraphic()->GetBounds(true);
            // The tip is worked out as TipOf does: for dx -1, dy 1 it is the bounds' left and
            // bottom edges, and it must lie within one unit of 500, 380.
            const float tipX = dx < 0   ? bounds.left
                               : dx > 0 ? bounds.right
                                        : (bounds.left + bounds.right) / 2.0f;
            const float tipY = dy < 0   ? bounds.top
                               : dy > 0 ? bounds.bottom
                                        : (bounds.top + bounds.bottom) / 2.0f;
            EXPECT_NEAR(tipX, target.x, 1.0f);
            EXPECT_NEAR(tipY, target.y, 1.0f);
        }
    }
}

// A popup put beside a target near an edge of the window, at either window
// size the game offers, stays inside the window; an arrow
// on a side slides along it so that its tip still lies on the target.
TEST_F(ShippedPopupsTest, APopupBesideATargetNearAnEdgeStaysInsideTheWindowAndPointsAtIt) {
    const auto pattern =
        kol::MakeRef<TutorialPopup>(bed.GetContextPtr(), bed.GetStatePtr(), kol::ProgressInfo());
    // Targets in the world of 1024 x 768; each popup would reach past the edge beside its target.
    const struct {
        ArrowDirection direction;
        kol::FloatPoint target;
        bool pointsAtTarget;
    } cases[] = {
        {{-1, 0}, {160.0f, 40.0f}, true},     {{1, 0}, {860.0f, 728.0f}, true},
        {{0, -1}, {40.0f, 200.0f}, true},     {{0, 1}, {984.0f, 500.0f}, true},
        {{0, 0}, {1020.0f, 4.0f}, false},     {{1, 1}, {40.0f, 30.0f}, false},
        {{-1, -1}, {1010.0f, 740.0f}, false},
    };
    // The same targets are used for both video modes; the mode is changed on the bed's window
    // before each round of cases.
    for (const kol::VideoMode mode : {kol::VideoMode{800, 600, 32}, kol::VideoMode{1024, 768, 32}}) {
        bed.GetEnvironment().GetWindow()->SetVideoMode(mode, false);
        for (const auto& entry : cases) {
            const ArrowDirection& direction = entry.direction;
            SCOPED_TRACE(std::to_string(mode.width) + " " + std::to_string(direction.x) + "," +
                         std::to_string(direction.y));
            const kol::RefCounterPtr<TutorialPopup> popup =
                ShowTutorialPopup("", direction, *pattern, "howtoplay_tournament3_PC");
            // A fixed position binding wrapped in DefaultUIBinding holds the target, and the
            // bounds are read after one Update.
            popup->PlaceAtBinding(
                kol::MakeRef<DefaultUIBinding>(kol::MakeRef<PositionBindingFixed>(entry.target, *popup)), {});
            popup->Update();
            const kol::FloatRect bounds = popup->GetBounds();
            // Growing the window bounds by half a unit on each side lets edges that land on a
            // half-unit still count as inside; the printed bounds show where a popup overflowed.
            EXPECT_TRUE(Contains(Shrunk(popup->GetWindowBounds(), -0.5f), bounds))
                << bounds.left << "," << bounds.top << " " << bounds.right << "," << bounds.bottom;
            if (!entry.pointsAtTarget) {
                continue;
            }
            kol::RefCounterPtr<kol::TObject> arrow;
            ASSERT_TRUE(popup->GetObjects().FindObject(TutorialPopup::GetArrowName(direction), arrow));
            const kol::FloatPoint tip = TipOf(arrow->GetGraphic()->GetBounds(true), direction.x, direction.y);
            // The tolerance here is 1.5 units, wider than the one unit of the unconstrained arrow
            // test.
            EXPECT_NEAR(tip.x, entry.target.x, 1.5f);
            EXPECT_NEAR(tip.y, entry.target.y, 1.5f);
        }
    }
}

}  // namespace
}  // namespace Ombrion
