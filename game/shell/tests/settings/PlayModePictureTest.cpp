// The settings popup with its play-mode panel and the play-mode question over
// the shipped layouts, art and texts: their texts fit in both languages, and
// they are drawn through the Direct3D 8 back end over the software device and
// compared byte for byte with the references in tests/data. After a change to
// the layouts or the art on purpose, rewrite them, look at them, and commit
// them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/shell/ombrion_shell_settings_tests --gtest_filter='*Picture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/TextLayout.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/SettingsScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"
#include "game/shell/SelectTimedModeScreen.h"
#include "game/shell/SettingsScreenController.h"
#include "game/shell/tests/settings/PlayModeTestBed.h"

namespace Ombrion {
namespace {

bool Contains(const kol::FloatRect& outer, const kol::FloatRect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// A text of the layout: its id resolves in the current language and its
// lines fit its box, which lies inside the area.
void ExpectTextFits(const kol::TText& text, const kol::FloatRect& area) {
    SCOPED_TRACE(text.GetTextId());
    bool found = false;
    kol::GetTextByQualifiedId(text.GetTextId(), &found);
    EXPECT_TRUE(found);
    const kol::FloatRect box = text.GetTextGraphic().GetBounds(true);
    EXPECT_TRUE(Contains(area, box));
    const kol::TextLayout& lines = text.GetTextGraphic().GetLayout();
    EXPECT_LE(lines.GetWidth(), box.right - box.left) << text.GetDisplayText();
    EXPECT_LE(lines.GetHeight(), box.bottom - box.top) << text.GetDisplayText();
}

// Every text of the list and every button's caption, panels searched: each
// caption inside its button, each other text inside the area.
void ExpectTextsFit(const kol::TObjectList& objects, const kol::FloatRect& area) {
    for (const kol::RefCounterPtr<kol::TObjectBase>& entry : objects.GetObjects()) {
        if (auto* button = dynamic_cast<kol::TButton*>(entry.Get())) {
            if (button->GetCaption() != nullptr) {
                ExpectTextFits(*button->GetCaption(), button->GetGraphic()->GetBounds(true));
            }
        } else if (auto* text = dynamic_cast<kol::TText*>(entry.Get())) {
            if (!text->GetDisplayText().empty()) {
                ExpectTextFits(*text, area);
            }
        } else if (auto* panel = dynamic_cast<kol::TPanel*>(entry.Get())) {
            ExpectTextsFit(panel->GetChildList(), area);
        }
    }
}

class PlayModePictureTest : public testing::PlayModeTestBed {
protected:
    kol::RefCounterPtr<SelectTimedModeScreen> MakeQuestion() const {
        return kol::MakeRef<SelectTimedModeScreen>(
            bed.GetContextPtr(),
            kol::ScreenDescription::Find(SelectTimedModeScreen::kLayoutPath, kol::ScreenKind::Popup, nullptr),
            false);
    }
    static std::string Reference(const std::string& name) {
        return std::string(KOL_TEST_DATA_DIR) + "/" + name;
    }
};

// The panel's rim, inside which the texts stay.
constexpr float kRim = 14.0f;

TEST_F(PlayModePictureTest, EveryTextIsThereAndFitsInBothLanguages) {
    for (const char* language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        kol::ResourceLoader::GetInstance()->SetLanguageId(language);
        const kol::RefCounterPtr<SelectTimedModeScreen> question = MakeQuestion();
        question->Update();
        kol::FloatRect inside = question->GetBounds();
        inside = {inside.left + kRim, inside.top + kRim, inside.right - kRim, inside.bottom - kRim};
        ExpectTextsFit(question->GetObjects(), inside);

        manager->GetStandardScreens().ClearCache();
        kol::RefCounterPtr<kol::SettingsScreen> settings;
        ASSERT_TRUE(manager->GetStandardScreens().CreateSettingsScreen(settings));
        settings->Update();
        const kol::FloatRect bounds = settings->GetBounds();
        EXPECT_TRUE(Contains({0.0f, 0.0f, 1024.0f, 768.0f}, bounds));
        ExpectTextsFit(settings->GetObjects(),
                       {bounds.left + kRim, bounds.top + kRim, bounds.right - kRim, bounds.bottom - kRim});
    }
}

// The question as it opens, over the game's blue.
TEST_F(PlayModePictureTest, ThePlayModeQuestion) {
    const kol::RefCounterPtr<SelectTimedModeScreen> question = MakeQuestion();
    question->Update();
    kol::testing::ExpectReferencePicture(Reference("timed_mode_question.png"),
                                         bed.Draw([&] { question->Render(); }));
}

// The settings as a level's pause menu runs them, zen play chosen: the glow
// stands behind the zen button.
TEST_F(PlayModePictureTest, TheSettingsWithZenPlayChosen) {
    Adventure().SetTimedMode(false);
    kol::testing::Picture picture;
    Answer([&](kol::TModalScreen& popup) {
        picture = bed.Draw([&] { popup.Render(); });
        testing::ClickButton(popup, "Cancel");
    });
    RunInLoop([&] {
        SettingsScreenController controller(manager, bed.GetStatePtr());
        controller.Run(true);
    });
    kol::testing::ExpectReferencePicture(Reference("settings_zen_chosen.png"), picture);
}

}  // namespace
}  // namespace Ombrion
