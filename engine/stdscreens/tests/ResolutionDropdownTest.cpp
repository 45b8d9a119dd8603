/*
 * Tests the settings screen's resolution drop-down against lists of monitor modes. Each case goes
 * through ShowDropdown: it sets the monitor's modes, starts the settings fixture with the
 * drop-down's layout properties, puts a mode in force, then builds and shows the drop-down. Checks
 * read back its rows, row backgrounds, cursor, scroll window, slider and modal result. Keys,
 * clicks and mouse events are fed to it directly. Cases that show again either release the
 * manager's screens first or call Close, change the modes and call Show(0), which proves the list
 * is rebuilt at each showing.
 */
#include "engine/stdscreens/ResolutionDropdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/ResourceLocator.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/WorldProjection.h"
#include "engine/stdscreens/tests/SettingsScreenTestSupport.h"
#include "engine/ui/ControlHitDepth.h"

namespace kol {
namespace {

using impl::ResolutionDropdown;

// Five modes in ascending order; 1152x864 sits at index 2 and 1280x1024 at index 4, the indices
// the cursor checks below rely on.
const std::vector<VideoMode> kFiveModes = {
    {800, 600, 32}, {1024, 768, 32}, {1152, 864, 32}, {1280, 960, 32}, {1280, 1024, 32}};
// None of them is a size the controller leaves out of long lists.
const std::vector<VideoMode> kTenModes = {{640, 480, 32},  {720, 480, 32},  {800, 600, 32},  {832, 624, 32},
                                          {960, 720, 32},  {1024, 600, 32}, {1024, 768, 32}, {1152, 900, 32},
                                          {1280, 800, 32}, {1280, 1024, 32}};

// Settings-screen fixture with helpers that show the drop-down, name its row backgrounds, find its
// slider and build mouse events for it.
class ResolutionDropdownTest : public testing::SettingsScreenFixture {
protected:
    // The drop-down of the settings layout, shown over the monitor's modes
    // with the mode in force.
    RefCounterPtr<ResolutionDropdown> ShowDropdown(const std::vector<VideoMode>& modes,
                                                   const VideoMode& current,
                                                   const std::string& properties = "") {
        // The modes are set before the screen starts; a later Show(0) reads them again, as the
        // single-mode and resizing tests show.
        SetMonitorModes(modes);
        Start({.environmentVolume = true, .ratioLabel = true, .dropdownProperties = properties});
        // The mode in force is what the drop-down selects, checks and scrolls into view.
        context->GetWindowModeController().SetVideoMode(current, false);
        const auto dropdown = MakeRef<ResolutionDropdown>(
            *manager, "framework/Popups/Settings/ResolutionDropdown", ProgressInfo());
        // Each call builds a fresh drop-down over the same manager, so a loop over cases must
        // release the screens between calls.
        dropdown->Show(0);
        return dropdown;
    }
    // Names each row background by comparing its texture with the cached gfx/row_light,
    // gfx/row_dark and gfx/row_bottom textures; a background that matches none is named "?", which
    // makes the comparison fail visibly.
    std::vector<std::string> BackgroundNames(const ResolutionDropdown& dropdown) const {
        std::vector<std::string> names;
        for (const auto& background : dropdown.GetBackgrounds()) {
            std::string name = "?";
            for (const char* kind : {"light", "dark", "bottom"}) {
                const CachedTexture texture = context->GetGraphicCache()->FindOrCreateTexture(
                    0, ResourceLocator(std::string("gfx/row_") + kind), 1);
                if (texture.texture == background->GetTexture()) {
                    name = kind;
                }
            }
            names.push_back(name);
        }
        return names;
    }
    // Searches the drop-down's objects recursively for the control named "Slider"; if it is
    // missing, a failure is recorded and an empty pointer comes back.
    static RefCounterPtr<TSlider> FindSlider(const ResolutionDropdown& dropdown) {
        RefCounterPtr<TSlider> slider;
        EXPECT_TRUE(dropdown.GetObjects().FindObjectRecursive("Slider", slider));
        return slider;
    }
    // A press of the left button on the middle of the slider's thumb.
    static MouseButtonEvent OnThumb(const ResolutionDropdown& dropdown, const TSlider& slider) {
        // The thumb's bounds are in world space, so its centre is mapped through the drop-down's
        // projection into window coordinates, where mouse events are given.
        const FloatRect thumb = slider.GetThumb().GetBounds(true);
        const WorldMapping mapping =
            dropdown.GetWorldProjection()->GetMapping(*dropdown.GetContext().GetWindow());
        const WindowPoint at =
            MapWorldToWindow({(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2}, mapping);
        MouseButtonEvent press;
        press.event.x = at.x;
        press.event.y = at.y;
        // The hit depth is the track's, so the press counts as landing on the slider rather than
        // on a control above or below it.
        press.event.hitDepth = ToControlHitDepth(slider.GetTrack().GetDepth());
        return press;
    }
    // A release with only a position; the tests use (2, 2), a point outside the list.
    static MouseButtonEvent ReleaseAt(int x, int y) {
        MouseButtonEvent event;
        event.event.x = x;
        event.event.y = y;
        return event;
    }
};

// Four and five modes: both patterns end in "bottom" with "dark" just before it, so the first row
// is dark for four rows and light for five.
TEST_F(ResolutionDropdownTest, RowBackgroundsAlternateSoThatTheLastButOneIsDark) {
    const struct {
        std::vector<VideoMode> modes;
        std::vector<std::string> rows;
    } cases[] = {
        {{kFiveModes.begin(), kFiveModes.begin() + 4}, {"dark", "light", "dark", "bottom"}},
        {kFiveModes, {"light", "dark", "light", "dark", "bottom"}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<ResolutionDropdown> dropdown = ShowDropdown(c.modes, {1024, 768, 32});
        // All modes are shown; none is dropped from lists this short.
        ASSERT_EQ(dropdown->GetModes(), c.modes);
        EXPECT_EQ(BackgroundNames(*dropdown), c.rows);
        // Each row lies one background height below the one before, texts with it.
        for (size_t row = 1; row < c.modes.size(); ++row) {
            const float pitch = dropdown->GetBackgrounds()[row]->GetBounds(true).top -
                                dropdown->GetBackgrounds()[row - 1]->GetBounds(true).top;
            // Each step down is 30 units, for backgrounds and texts alike.
            EXPECT_EQ(pitch, 30.0f) << row;
            const int shown = static_cast<int>(row);
            EXPECT_EQ(
                dropdown->GetRowText(shown).GetBounds().top - dropdown->GetRowText(shown - 1).GetBounds().top,
                30.0f)
                << row;
        }
        // Releases the screens so the next case's drop-down starts over a clean manager.
        manager->ReleaseScreens();
    }
}

// The mode in force, 1152x864, is index 2, so both the selection and the cursor start there and
// only that row's box is checked.
TEST_F(ResolutionDropdownTest, RowsShowTheModesAndCheckTheModeInForce) {
    const RefCounterPtr<ResolutionDropdown> dropdown = ShowDropdown(kFiveModes, {1152, 864, 32});
    EXPECT_EQ(dropdown->GetSelectedIndex(), 2);
    EXPECT_EQ(dropdown->GetCursorIndex(), 2);
    std::vector<std::string> texts;
    for (int row = 0; row < dropdown->GetRowCount(); ++row) {
        texts.push_back(dropdown->GetRowText(row).GetTextGraphic().GetText());
    }
    // Row texts are width x height, without the colour depth.
    EXPECT_EQ(texts, (std::vector<std::string>{"800x600", "1024x768", "1152x864", "1280x960", "1280x1024"}));
    std::vector<bool> checked;
    for (int row = 0; row < dropdown->GetRowCount(); ++row) {
        checked.push_back(dropdown->GetRowBox(row).IsChecked());
    }
    EXPECT_EQ(checked, (std::vector<bool>{false, false, true, false, false}));
}

// Every case starts with the cursor at 2. Down gives 3; End then Down stays at the last index, 4;
// Home then Up stays at 0; Up then Enter takes row 1, 1024x768; End, Up and Enter take row 3;
// Escape closes with the default result, leaving the cursor where Down put it.
TEST_F(ResolutionDropdownTest, KeysMoveTheCursorAndEnterTakesItsRow) {
    const struct {
        std::vector<EngineKeyCode> keys;
        int cursor;
        ModalResult result;
        VideoMode chosen;
    } cases[] = {
        {{kKeyDown}, 3, {}, {}},
        {{kKeyEnd, kKeyDown}, 4, {}, {}},
        {{kKeyHome, kKeyUp}, 0, {}, {}},
        {{kKeyUp, kKeyAnyEnter}, 1, {ModalResult::kOk, ""}, {1024, 768, 32}},
        {{kKeyEnd, kKeyUp, kKeyAnyEnter}, 3, {ModalResult::kOk, ""}, {1280, 960, 32}},
        {{kKeyDown, kKeyEscape}, 3, {}, {}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<ResolutionDropdown> dropdown = ShowDropdown(kFiveModes, {1152, 864, 32});
        for (const EngineKeyCode key : c.keys) {
            dropdown->OnKeyDown(nullptr, key);
        }
        EXPECT_EQ(dropdown->GetCursorIndex(), c.cursor) << c.keys.size();
        // A case that does not end in Enter expects the default ModalResult, Escape included.
        EXPECT_EQ(dropdown->GetResult(), c.result) << c.cursor;
        if (c.result.kind == ModalResult::kOk) {
            EXPECT_EQ(dropdown->GetChosenMode(), c.chosen) << c.cursor;
        }
        // Only Enter and Escape close the drop-down; moves alone leave it shown.
        EXPECT_EQ(dropdown->IsShown(), c.keys.back() != kKeyAnyEnter && c.keys.back() != kKeyEscape);
        manager->ReleaseScreens();
    }
}

// Row 0 is another row, row 2 the one already selected; both close with kOk and that row's mode.
TEST_F(ResolutionDropdownTest, ClickingARowTakesItEvenWhenItIsTheSelectedOne) {
    for (const int row : {0, 2}) {
        const RefCounterPtr<ResolutionDropdown> dropdown = ShowDropdown(kFiveModes, {1152, 864, 32});
        TCheckBox& box = dropdown->GetRowBox(row);
        // The click goes straight to the box's core handler, with an empty event.
        box.OnCoreClick(box.GetCore(), MouseButtonEvent{});
        EXPECT_EQ(dropdown->GetResult().kind, ModalResult::kOk) << row;
        EXPECT_EQ(dropdown->GetChosenMode(), kFiveModes[row]) << row;
        manager->ReleaseScreens();
    }
}

// Ten modes in a window of five lines, with the cursor starting at row 0.
TEST_F(ResolutionDropdownTest, AScrolledListShowsItsWindowOfRowsAndFollowsTheCursor) {
    // A line count of zero stands for the default five.
    const RefCounterPtr<ResolutionDropdown> dropdown = ShowDropdown(
        kTenModes, {640, 480, 32}, "<UseScroll>true</UseScroll><VisibleLinesCount>0</VisibleLinesCount>");
    ASSERT_EQ(dropdown->GetModes().size(), 10u);
    // Five backgrounds, one per visible line, not one per mode.
    EXPECT_EQ(BackgroundNames(*dropdown),
              (std::vector<std::string>{"dark", "light", "dark", "light", "bottom"}));
    EXPECT_EQ(dropdown->GetTopIndex(), 0);
    // Down four times brings the cursor to row 4, still inside the window 0 to 4, so the top does
    // not move.
    for (int press = 0; press < 4; ++press) {
        dropdown->OnKeyDown(nullptr, kKeyDown);
    }
    EXPECT_EQ(dropdown->GetTopIndex(), 0);
    // The fifth Down puts the cursor at row 5, one past the window, so the window moves by one to
    // rows 1 to 5.
    dropdown->OnKeyDown(nullptr, kKeyDown);
    EXPECT_EQ(dropdown->GetCursorIndex(), 5);
    EXPECT_EQ(dropdown->GetTopIndex(), 1);
    for (int row = 0; row < 10; ++row) {
        const TText& text = dropdown->GetRowText(row);
        // Only the texts of rows in the window are enabled.
        EXPECT_EQ(text.IsEnabled(), row >= 1 && row <= 5) << row;
    }
    // The first visible row's text sits 5 units below the first background, whatever its index in
    // the list.
    EXPECT_EQ(dropdown->GetRowText(1).GetBounds().top,
              dropdown->GetBackgrounds()[0]->GetBounds(true).top + 5.0f);
    // The slider holds cursor over last index: 5 / 9.
    EXPECT_NEAR(FindSlider(*dropdown)->GetValue(), 5.0f / 9.0f, 1e-6f);

    // End jumps to the last row; the slider brings the window along.
    dropdown->OnKeyDown(nullptr, kKeyEnd);
    EXPECT_EQ(dropdown->GetCursorIndex(), 9);
    // With the cursor at 9 the window shows rows 5 to 9, so the top is 9 - 5 + 1 = 5.
    EXPECT_EQ(dropdown->GetTopIndex(), 5);
}

// The slider the drop-down moves itself is not being dragged: a release
// outside the list still closes the popup; while the player drags the thumb
// it does not, and the cursor follows the thumb.
TEST_F(ResolutionDropdownTest, AReleaseOutsideTheListClosesUnlessTheSliderIsDragged) {
    // Scrolling without a line count, so the default window size applies.
    const std::string scrolled = "<UseScroll>true</UseScroll>";
    RefCounterPtr<ResolutionDropdown> dropdown = ShowDropdown(kTenModes, {640, 480, 32}, scrolled);
    // The key moves the slider from code, which does not count as a drag.
    dropdown->OnKeyDown(nullptr, kKeyDown);
    EXPECT_FALSE(dropdown->IsSliderDragging());
    // A release outside the list closes the drop-down without choosing a row.
    dropdown->OnMouseUp(nullptr, ReleaseAt(2, 2));
    EXPECT_FALSE(dropdown->IsShown());
    EXPECT_EQ(dropdown->GetResult(), ModalResult{});
    manager->ReleaseScreens();

    dropdown = ShowDropdown(kTenModes, {640, 480, 32}, scrolled);
    const RefCounterPtr<TSlider> slider = FindSlider(*dropdown);
    // A press on the thumb's centre starts a drag.
    slider->OnMouseDown(nullptr, OnThumb(*dropdown, *slider));
    ASSERT_TRUE(dropdown->IsSliderDragging());
    // Setting the value to 1.0 during the drag moves the cursor to the last row, 9, and the
    // window's top to 5.
    slider->SetValue(1.0f);
    EXPECT_EQ(dropdown->GetCursorIndex(), 9);
    EXPECT_EQ(dropdown->GetTopIndex(), 5);
    // While the drag lasts, the drop-down's own release does not close it.
    dropdown->OnMouseUp(nullptr, ReleaseAt(2, 2));
    EXPECT_TRUE(dropdown->IsShown());
    // The slider's release ends the drag; after that, the same release outside closes the
    // drop-down.
    slider->OnMouseUp(nullptr, ReleaseAt(2, 2));
    EXPECT_FALSE(dropdown->IsSliderDragging());
    dropdown->OnMouseUp(nullptr, ReleaseAt(2, 2));
    EXPECT_FALSE(dropdown->IsShown());
}

// One mode leaves the slider nothing to divide: it rests at its start, also
// when an earlier showing over more modes left it at the end.
TEST_F(ResolutionDropdownTest, ASingleModeKeepsTheSliderAtItsStart) {
    // 1280x1024 is the last of five modes, so End leaves the slider at 1.0.
    const RefCounterPtr<ResolutionDropdown> dropdown =
        ShowDropdown(kFiveModes, {1280, 1024, 32}, "<UseScroll>true</UseScroll>");
    dropdown->OnKeyDown(nullptr, kKeyEnd);
    ASSERT_EQ(FindSlider(*dropdown)->GetValue(), 1.0f);
    dropdown->Close();
    // The same drop-down is shown again over a single mode; its slider value must be reset, not
    // kept from the earlier showing.
    SetMonitorModes({{1280, 1024, 32}});
    dropdown->Show(0);
    ASSERT_EQ(dropdown->GetModes().size(), 1u);
    EXPECT_EQ(FindSlider(*dropdown)->GetValue(), 0.0f);
    EXPECT_EQ(dropdown->GetCursorIndex(), 0);
    // With one mode, End has nowhere to go and the slider stays at 0.
    dropdown->OnKeyDown(nullptr, kKeyEnd);
    EXPECT_EQ(dropdown->GetCursorIndex(), 0);
    EXPECT_EQ(FindSlider(*dropdown)->GetValue(), 0.0f);
}

// A short list shows all its rows, and a longer one shown later again as
// many as the layout allows.
TEST_F(ResolutionDropdownTest, EachShowingSizesTheScrolledListAfresh) {
    const RefCounterPtr<ResolutionDropdown> dropdown =
        ShowDropdown({{1024, 768, 32}, {1280, 1024, 32}}, {1280, 1024, 32}, "<UseScroll>true</UseScroll>");
    // Two rows only: no empty lines are drawn for the rest of the window.
    EXPECT_EQ(BackgroundNames(*dropdown), (std::vector<std::string>{"dark", "bottom"}));
    dropdown->Close();
    SetMonitorModes(kTenModes);
    dropdown->Show(0);
    // The same drop-down now holds ten modes but is limited to five backgrounds.
    ASSERT_EQ(dropdown->GetModes().size(), 10u);
    EXPECT_EQ(dropdown->GetBackgrounds().size(), 5u);
    // The mode in force, the last one, stands in the last line of the window.
    EXPECT_EQ(dropdown->GetTopIndex(), 5);
}

}  // namespace
}  // namespace kol
