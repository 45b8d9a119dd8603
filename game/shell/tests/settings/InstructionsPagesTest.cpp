// The how-to-play pages over the shipped layout, art and texts, built as the
// game builds them: their buttons page and close them, every page's texts
// are there in both languages and stay clear of the picture and the
// buttons, and the first and a middle page are drawn through the Direct3D 8
// back end over the software device and compared byte for byte with the
// references in tests/data. After a change to the layout, the art or the
// texts on purpose, rewrite them, look at them, and commit them with it:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/shell/ombrion_shell_settings_tests --gtest_filter='Instructions*'
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/TextLayout.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/render/Renderer.h"
#include "engine/stdscreens/InstructionsScreen.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"
#include "game/shell/ShellFlowScreens.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

// The pages in their order.
const std::vector<std::string> kPages = {"Match", "Jokers", "Board", "Tools", "Modes", "City"};

class InstructionsPagesTest : public ::testing::Test {
protected:
    ~InstructionsPagesTest() override { kol::ResourceLoader::GetInstance()->SetLanguageId("EN"); }

    // Shown and active as the game shows them, the first page in place.
    kol::RefCounterPtr<kol::InstructionsScreen> Open() {
        const kol::RefCounterPtr<kol::InstructionsScreen> pages =
            ShellFlowScreens::MakeInstructions(bed.GetContextPtr());
        pages->Show(0);
        pages->SetActive(true);
        Step(*pages, 0.0f);
        return pages;
    }
    // Moves the clocks on by the seconds, then updates the pages.
    void Step(kol::InstructionsScreen& pages, float seconds) {
        clock.time += seconds;
        bed.GetContext().GetRenderer()->AdvanceClocks(seconds);
        pages.Update();
    }
    // Lets the fade between two pages run out.
    void Settle(kol::InstructionsScreen& pages) {
        for (int step = 0; step < 20 && pages.IsTransitionRunning(); ++step) {
            Step(pages, 0.1f);
        }
        ASSERT_FALSE(pages.IsTransitionRunning());
        Step(pages, 0.0f);
    }
    static kol::TButton& Find(const kol::InstructionsScreen& pages, const char* name) {
        kol::RefCounterPtr<kol::TButton> button;
        if (!pages.GetObjects().FindObject(name, button)) {
            throw std::runtime_error(std::string("missing button ") + name);
        }
        return *button;
    }
    // A left click as the button's input core reports one.
    static void Click(const kol::InstructionsScreen& pages, const char* name) {
        kol::TButton& button = Find(pages, name);
        button.OnCoreClick(button.GetCore(), kol::MouseButtonEvent{});
    }
    // The buttons shown, a greyed one with a "~".
    static std::string Buttons(const kol::InstructionsScreen& pages) {
        std::string shown;
        for (const char* name : {"Back", "Close", "Forward"}) {
            const kol::TButton& button = Find(pages, name);
            if (button.IsEnabled()) {
                shown +=
                    std::string(shown.empty() ? "" : " ") + (button.GetCore().IsGrayed() ? "~" : "") + name;
            }
        }
        return shown;
    }
    static std::string Reference(const std::string& name) {
        return std::string(KOL_TEST_DATA_DIR) + "/" + name;
    }

    // Declared first: the clock serves everything below it.
    kol::testing::FakeClock clock;
    testing::ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
};

TEST_F(InstructionsPagesTest, TheButtonsPageThroughAllPagesAndBack) {
    const kol::RefCounterPtr<kol::InstructionsScreen> pages = Open();
    ASSERT_EQ(pages->GetSlideCount(), static_cast<int>(kPages.size()));
    EXPECT_EQ(pages->GetDisplayTime(), 0.0f);
    // No time moves the pages on by themselves.
    Step(*pages, 30.0f);
    EXPECT_EQ(pages->GetCurrentIndex(), 0);
    EXPECT_EQ(Buttons(*pages), "~Back Close Forward");

    for (size_t page = 1; page < kPages.size(); ++page) {
        Click(*pages, "Forward");
        Settle(*pages);
        EXPECT_EQ(pages->GetCurrentIndex(), static_cast<int>(page));
        const char* expected = page + 1 < kPages.size() ? "Back Close Forward" : "Back Close ~Forward";
        EXPECT_EQ(Buttons(*pages), expected) << kPages[page];
    }
    EXPECT_TRUE(pages->IsShown());

    for (size_t page = kPages.size() - 1; page > 0; --page) {
        Click(*pages, "Back");
        Settle(*pages);
    }
    EXPECT_EQ(pages->GetCurrentIndex(), 0);
    EXPECT_EQ(Buttons(*pages), "~Back Close Forward");
    EXPECT_TRUE(pages->IsShown());
}

// Every page has its way back to the game.
TEST_F(InstructionsPagesTest, CloseOnEveryPageAndEscapeAnywhereClose) {
    for (size_t page = 0; page < kPages.size(); ++page) {
        SCOPED_TRACE(kPages[page]);
        const kol::RefCounterPtr<kol::InstructionsScreen> pages = Open();
        for (size_t turned = 0; turned < page; ++turned) {
            Click(*pages, "Forward");
            Settle(*pages);
        }
        ASSERT_EQ(pages->GetCurrentIndex(), static_cast<int>(page));
        kol::TButton& close = Find(*pages, "Close");
        EXPECT_TRUE(close.IsEnabled());
        EXPECT_FALSE(close.GetCore().IsGrayed());
        Click(*pages, "Close");
        EXPECT_FALSE(pages->IsShown());
        EXPECT_EQ(pages->GetResult(), kol::ModalResult::MakeCommand("Close"));
    }

    const kol::RefCounterPtr<kol::InstructionsScreen> again = Open();
    Click(*again, "Forward");
    Settle(*again);
    again->OnKeyDown(nullptr, kol::kKeyEscape);
    EXPECT_FALSE(again->IsShown());
    EXPECT_EQ(again->GetResult(), kol::ModalResult{});
}

// Each page's title and lines resolve in both languages and fit their
// boxes, below the picture and above the buttons.
TEST_F(InstructionsPagesTest, EveryPageHasItsTextsInBothLanguagesAndTheyFit) {
    for (const char* language : {"EN", "DE"}) {
        kol::ResourceLoader::GetInstance()->SetLanguageId(language);
        const kol::RefCounterPtr<kol::InstructionsScreen> pages = Open();
        const float buttonsTop = Find(*pages, "Forward").GetGraphic()->GetBounds(true).top;
        for (size_t page = 0; page < kPages.size(); ++page) {
            SCOPED_TRACE(std::string(language) + " " + kPages[page]);
            auto* slide = dynamic_cast<kol::TScreen*>(pages->GetCurrentSlide());
            ASSERT_NE(slide, nullptr);
            kol::RefCounterPtr<kol::TImage> picture;
            ASSERT_TRUE(slide->GetObjects().FindObject("Picture", picture));
            float top = picture->GetGraphic()->GetBounds(true).bottom;
            for (const char* name : {"Title", "Line"}) {
                kol::RefCounterPtr<kol::TText> text;
                ASSERT_TRUE(slide->GetObjects().FindObject(name, text)) << name;
                bool found = false;
                kol::GetTextByQualifiedId(text->GetTextId(), &found);
                EXPECT_TRUE(found) << text->GetTextId();
                EXPECT_FALSE(text->GetDisplayText().empty()) << name;
                const kol::FloatRect box = text->GetTextGraphic().GetBounds(true);
                const kol::TextLayout& lines = text->GetTextGraphic().GetLayout();
                EXPECT_LE(lines.GetWidth(), box.right - box.left) << name;
                EXPECT_GE(box.left, 0.0f) << name;
                EXPECT_LE(box.right, 1024.0f) << name;
                EXPECT_GE(box.top, top) << name;
                top = box.top + lines.GetHeight();
            }
            EXPECT_LT(top, buttonsTop);
            if (page + 1 < kPages.size()) {
                Click(*pages, "Forward");
                Settle(*pages);
            }
        }
    }
}

TEST_F(InstructionsPagesTest, TheFirstPage) {
    const kol::RefCounterPtr<kol::InstructionsScreen> pages = Open();
    kol::testing::ExpectReferencePicture(Reference("instructions_first_page.png"),
                                         bed.Draw([&] { pages->Render(); }));
}

// The board's page, in the middle: Back no longer greyed.
TEST_F(InstructionsPagesTest, TheBoardsPage) {
    const kol::RefCounterPtr<kol::InstructionsScreen> pages = Open();
    for (int page = 0; page < 2; ++page) {
        Click(*pages, "Forward");
        Settle(*pages);
    }
    kol::testing::ExpectReferencePicture(Reference("instructions_board_page.png"),
                                         bed.Draw([&] { pages->Render(); }));
}

}  // namespace
}  // namespace Ombrion
