/*
 * Checks TCheckBox: a left click toggles it unless a listener vetoes the change, other buttons and
 * grayed or disabled boxes change nothing, and SetChecked swaps the checked and unchecked looks at
 * once. CheckBoxJournal records each Changing and Changed event and answers the veto with
 * allowChange. The checked look, box_true, has two frames and the unchecked one a single frame,
 * which lets a test tell which look is on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TCheckBox.h"
#include "engine/ui/tests/ButtonTestSupport.h"

namespace kol {
namespace {

class CheckBoxJournal : public TControlListEventSink {
public:
    void OnCheckBoxChanging(TControl& /*checkBox*/, bool& allow) override {
        events.emplace_back("Changing");
        // The veto holds for every later change until a test resets allowChange.
        allow = allowChange;
    }
    void OnCheckBoxChanged(TControl& /*checkBox*/) override { events.emplace_back("Changed"); }

    bool allowChange = true;
    std::vector<std::string> events;
};

class TCheckBoxTest : public testing::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        WriteLooks("box_true", {"s", "m"}, 2);
        WriteLooks("box_false", {"s", "m"});
    }

    RefCounterPtr<TCheckBox> MakeBox(const std::string& keys = "") {
        auto box = Make<TCheckBox>(
            "TCheckBox", "Sound",
            "<Source>gfx/box</Source><Frames>2</Frames><Frames_false>1</Frames_false>" + keys);
        Renderer().Present();
        box->Draw();
        subscription = box->SubscribeControlEvents(journal);
        return box;
    }
    void ClickWith(int button) const {
        EnterAt(10, 10);
        Mouse().SendButtonDown(button);
        Mouse().SendButtonUp(button);
        Mouse().Leave();
    }

    CheckBoxJournal journal;
    EventSubscription subscription;
};

TEST_F(TCheckBoxTest, ALeftClickTogglesUnlessAListenerVetoes) {
    const RefCounterPtr<TCheckBox> box = MakeBox();
    // The box starts unchecked, so one left click checks it.
    ClickWith(0);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(journal.events, (std::vector<std::string>{"Changing", "Changed"}));
    journal.events.clear();
    journal.allowChange = false;
    ClickWith(0);
    // The veto leaves the box checked and stops the events after Changing.
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(journal.events, (std::vector<std::string>{"Changing"}));
}

TEST_F(TCheckBoxTest, OtherButtonsGrayedAndDisabledBoxesChangeNothing) {
    const struct {
        const char* keys;
        bool grayed;
        int button;
    } cases[] = {
        {"", false, 2},
        {"", false, 1},
        {"", true, 0},
        {"<Enabled>false</Enabled>", false, 0},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TCheckBox> box = MakeBox(c.keys);
        box->GetCore().SetGrayed(c.grayed);
        // Graying is applied and the state recomputed before the click, so the grayed case is
        // clicked while grayed.
        box->GetCore().UpdateStateAtCursor();
        journal.events.clear();
        ClickWith(c.button);
        EXPECT_FALSE(box->IsChecked()) << c.keys << c.grayed << c.button;
        EXPECT_TRUE(journal.events.empty()) << c.keys << c.grayed << c.button;
    }
}

TEST_F(TCheckBoxTest, SettingTheStateSwitchesTheLookAtOnceAndOnlyOnAChange) {
    const RefCounterPtr<TCheckBox> box = MakeBox();
    const impl::TButtonAnimation& animation = box->GetCore().GetAnimation();
    EXPECT_EQ(animation.GetSprite().GetFrameCount(), 1);
    EnterAt(200, 200);
    Mouse().Move(10, 10);
    ASSERT_EQ(animation.GetState(), kButtonStateMouseOver);
    // Setting the value the box already has fires nothing. A real change fires Changed without
    // Changing and keeps the hovered state with no fade.
    box->SetChecked(false);
    EXPECT_TRUE(journal.events.empty());
    box->SetChecked(true);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"Changed"}));
    EXPECT_EQ(
        animation.GetTheme()->GetTexture(kButtonStateNormal)->GetName().find("box_true") != std::string::npos,
        true);
    EXPECT_EQ(animation.GetSprite().GetFrameCount(), 2);
    EXPECT_EQ(animation.GetState(), kButtonStateMouseOver);
    EXPECT_FALSE(animation.IsFading());
}

}  // namespace
}  // namespace kol
