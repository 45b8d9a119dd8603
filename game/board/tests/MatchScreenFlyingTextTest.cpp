/*
 * Tests the match screen's flying texts. A combo shows the "MatchCombo" text with its number
 * filled in, at the centre of a board point. Texts leave once faded, and a name without a template
 * shows nothing. The fixture writes a box font once. For each screen it writes the text entry and
 * clears the resource cache before building the screen, so that the entry is read afresh.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/TFlyingText.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/tests/MatchScreenTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;

// A "MatchCombo" template that fades out within half a second.
const std::string kComboTemplate =
    "<TFlyingText><MatchCombo><Enabled>false</Enabled><Source>Box</Source><Text>?</Text>"
    "<FadeSpeed>2</FadeSpeed></MatchCombo></TFlyingText>";

class MatchScreenFlyingTextTest : public ::testing::Test {
protected:
    MatchScreenFlyingTextTest() : bed(kComboTemplate) {
        const kol::testing::DataFolder& data = bed.GetBed().GetEnvironment().GetData();
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
    }

    RefCounterPtr<MatchScreen> MakeScreen(const std::string& comboText) {
        bed.GetBed().GetEnvironment().GetData().WriteGameData(
            "xml/text_project.xml", "<Texts><MatchCombo><EN>" + comboText + "</EN></MatchCombo></Texts>");
        // Without this the text project written for an earlier case could be served from the
        // cache.
        kol::ResourceLoader::GetInstance()->ClearCache();
        return bed.MakeScreen(testing::MakeMatchLogic(4, 4));
    }

    testing::MatchScreenTestBed bed;
};

// The cast is by reference, so a flying text of another type throws std::bad_cast rather than
// giving null.
const kol::TFlyingText& FlyingText(const MatchScreen& screen, size_t index) {
    return dynamic_cast<const kol::FlyingTextFadingEffect&>(*screen.GetFlyingTexts()[index]).GetText();
}

TEST_F(MatchScreenFlyingTextTest, AComboFliesFromTheCentreOfItsBoardPointWithItsNumberInTheText) {
    const struct {
        const char* text;
        int32_t combo;
        const char* shown;
    } cases[] = {{"Combo {N}! {N}", 3, "Combo 3! {N}"}, {"Combo!", 12, "Combo!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto screen = MakeScreen(c.text);

        screen->PlayMatchCombo(c.combo, {2.0f, 1.5f});

        ASSERT_EQ(screen->GetFlyingTexts().size(), 1u);
        const kol::TFlyingText& text = FlyingText(*screen, 0);
        EXPECT_TRUE(text.IsEnabled());
        EXPECT_EQ(text.GetText().GetTextGraphic().GetText(), c.shown);
        // The point (2.0, 1.5) moves by half a cell on each axis, to (2.5, 2.0), before it is
        // mapped to the screen.
        EXPECT_EQ(text.GetText().GetTextGraphic().GetPlacement().positions[0],
                  screen->GetFieldDrawContext().CellToScreen({2.5f, 2.0f}));
    }
}

TEST_F(MatchScreenFlyingTextTest, FlyingTextsGoOnceFadedAndAMissingTemplateShowsNothing) {
    const auto screen = MakeScreen("Combo {N}");
    // There is no template named "NoSuchText", so nothing is added.
    screen->ShowFlyingText("NoSuchText", "lost", {1.0f, 1.0f}, "");
    EXPECT_TRUE(screen->GetFlyingTexts().empty());

    screen->ShowFlyingText("MatchCombo", "Great", {1.0f, 1.0f}, "");
    ASSERT_EQ(screen->GetFlyingTexts().size(), 1u);
    screen->GetClock().delta = 0.1f;
    // At fade speed 2 the text is gone after about 5 frames of 0.1 s. The limit of 20 frames keeps
    // the loop finite, and it stops as soon as the list is empty.
    for (int frame = 0; frame < 20 && !screen->GetFlyingTexts().empty(); ++frame) {
        screen->Update();
    }
    EXPECT_TRUE(screen->GetFlyingTexts().empty());
}

}  // namespace
}  // namespace Ombrion
