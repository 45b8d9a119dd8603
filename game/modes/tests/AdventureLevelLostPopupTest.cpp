/*
 * Tests of AdventureLevelLostPopup on a LevelPopupTestBed. Construction fails with the
 * object-not-found message when "MoreTime" exists only as a text rather than a check box. Prepare
 * shows either MoreTime or MoreTimeMinigame, depending on whether a minigame is active. The
 * more-time choice survives repeated showings until UncheckMoreTime, which notifies listeners once
 * and restarts the box's animation.
 */
#include "game/modes/AdventureLevelLostPopup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/ui/TControlEventSinks.h"
#include "engine/ui/TText.h"
#include "game/modes/tests/LevelPopupTestBed.h"

namespace Ombrion {
namespace {

// Counts check box change notifications, so tests can see how many times listeners were told.
class ChangeCounter : public kol::TControlListEventSink {
public:
    void OnCheckBoxChanged(kol::TControl& /*checkBox*/) override { ++changes; }
    int changes = 0;
};

class AdventureLevelLostPopupTest : public testing::LevelPopupTestBed {
protected:
    // Writes the default project for every test; a test may write its own before calling
    // MakePopup.
    AdventureLevelLostPopupTest() { WriteProject(""); }

    kol::RefCounterPtr<AdventureLevelLostPopup> MakePopup() const {
        return kol::MakeRef<AdventureLevelLostPopup>(bed.GetContextPtr(), kol::ProgressInfo());
    }
    static bool IsTextShown(const AdventureLevelLostPopup& popup, const std::string& name) {
        kol::RefCounterPtr<kol::TText> text;
        EXPECT_TRUE(popup.GetObjects().FindObject(name, text)) << name;
        return text && text->IsEnabled();
    }
};

TEST_F(AdventureLevelLostPopupTest, NeedsTheMoreTimeCheckBox) {
    // The layout has a text named MoreTime but no check box of that name.
    WriteProject("", "",
                 "<AdventureLevelLost><Width>300</Width><Height>200</Height><TText><MoreTime>"
                 "<Source>Box</Source></MoreTime></TText></AdventureLevelLost>");
    // The whole message is compared with the one RaiseTObjectNotFound<TCheckBox> throws, so both
    // the expected type and the name must match.
    EXPECT_EQ(kol::testing::ThrownMessage([&] { MakePopup(); }),
              kol::testing::ThrownMessage([] { kol::RaiseTObjectNotFound<kol::TCheckBox>("MoreTime"); }));
}

TEST_F(AdventureLevelLostPopupTest, ShowsTheMoreTimeTextOfTheLevelKind) {
    const kol::RefCounterPtr<AdventureLevelLostPopup> popup = MakePopup();
    GameStateAdventure& adventure = bed.GetState().GetAdventure();
    // The order false, true, false checks that the texts switch both ways, including back from a
    // minigame.
    for (const bool minigame : {false, true, false}) {
        SCOPED_TRACE(minigame ? "minigame" : "main level");
        adventure.SetMinigameActive(minigame);
        popup->Prepare(adventure);
        EXPECT_EQ(IsTextShown(*popup, "MoreTime"), !minigame);
        EXPECT_EQ(IsTextShown(*popup, "MoreTimeMinigame"), minigame);
    }
}

// The choice stays from one lost level to the next; only a solved level
// unchecks the box, and its listeners hear of that once.
TEST_F(AdventureLevelLostPopupTest, MoreTimeStaysCheckedUntilUnchecked) {
    const kol::RefCounterPtr<AdventureLevelLostPopup> popup = MakePopup();
    ChangeCounter counter;
    const kol::EventSubscription subscription = popup->GetMoreTimeBox().SubscribeControlEvents(counter);
    popup->GetMoreTimeBox().SetChecked(true);
    // Reset after SetChecked, so only notifications from the uncheck below are counted.
    counter.changes = 0;
    for (int showing = 0; showing < 2; ++showing) {
        popup->Prepare(bed.GetState().GetAdventure());
        popup->Show(0);
        popup->CloseWithResult({});
        EXPECT_TRUE(popup->IsMoreTimeChecked());
    }
    // Advances the box's animation so that the restart to zero after UncheckMoreTime can be seen.
    popup->GetMoreTimeBox().Update(0.5f);
    ASSERT_GT(popup->GetMoreTimeBox().GetCore().GetAnimation().GetTimeInState(), 0.0f);
    popup->UncheckMoreTime();
    EXPECT_FALSE(popup->IsMoreTimeChecked());
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(popup->GetMoreTimeBox().GetCore().GetAnimation().GetTimeInState(), 0.0f)
        << "the look starts again";
    popup->UncheckMoreTime();
    EXPECT_EQ(counter.changes, 1) << "an unchecked box stays as it is";
}

}  // namespace
}  // namespace Ombrion
