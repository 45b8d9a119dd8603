/*
 * Tests StoryPopup on the GamePopupTestBed's story data. Its message comes from the project text
 * named by the story's TextId. A click inside closes it with kOk, while a click outside or Escape
 * closes it with kNone. Its voice-over plays only while it is shown, and a reload swaps in a fresh
 * popup for the same story. Clicks are sent as a mouse down and up at window coordinates mapped
 * from world points.
 */
#include "game/ui/StoryPopup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/EngineKeyCode.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"
#include "game/ui/WindowPixelMapping.h"
#include "game/ui/tests/GamePopupTestBed.h"

namespace Ombrion {
namespace {

class StoryPopupTest : public testing::GamePopupTestBed {
protected:
    kol::RefCounterPtr<StoryPopup> MakeStory(const std::string& id) const {
        return kol::MakeRef<StoryPopup>(id, bed.GetContextPtr(), kol::ProgressInfo());
    }
    static kol::TText& Message(const StoryPopup& popup) {
        kol::RefCounterPtr<kol::TText> message;
        EXPECT_TRUE(popup.GetObjects().FindObject("Message", message));
        return *message;
    }
    // A press and release at the world point, as the window reports them.
    static void Click(StoryPopup& popup, const kol::FloatPoint& world) {
        // The mapped window point is truncated toward zero by the int casts, so 12.7 becomes pixel
        // 12.
        const kol::FloatPoint window = MapScreenPointToWindow(popup, world);
        kol::MouseButtonEvent event;
        event.event.x = static_cast<int>(window.x);
        event.event.y = static_cast<int>(window.y);
        // Both events carry the same position and no sender.
        popup.OnMouseDown(nullptr, event);
        popup.OnMouseUp(nullptr, event);
    }
};

TEST_F(StoryPopupTest, TheMessageShowsTheStorysTextFromTheProjectTexts) {
    const kol::RefCounterPtr<StoryPopup> story = MakeStory("Intro");
    EXPECT_EQ(Message(*story).GetDisplayText(), "A valley wakes.");
    EXPECT_EQ(story->GetVoiceOver(), "Voice");

    // Without "TextId" the reference names no text.
    const kol::RefCounterPtr<StoryPopup> untitled = MakeStory("Untitled");
    // found starts true so that the lookup must clear it; the untitled story must show whatever
    // the lookup of the bare StoryData prefix returns.
    bool found = true;
    const std::string missing = kol::GetTextByQualifiedId("project/StoryData/", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(Message(*untitled).GetDisplayText(), missing);
}

TEST_F(StoryPopupTest, AClickInsideAnswersOneAndEverythingElseNone) {
    enum class Action { Inside, Outside, Escape };
    const struct {
        Action action;
        int32_t kind;
    } cases[] = {{Action::Inside, kol::ModalResult::kOk},
                 {Action::Outside, kol::ModalResult::kNone},
                 {Action::Escape, kol::ModalResult::kNone}};
    for (const auto& entry : cases) {
        const kol::RefCounterPtr<StoryPopup> story = MakeStory("Intro");
        story->Show(0);
        story->SetActive(true);
        // An answer of an earlier showing must not survive: the popup starts without one.
        story->CloseWithResult({kol::ModalResult::kCommand, "earlier"});
        story->Show(0);
        const kol::FloatRect bounds = story->GetBounds();
        switch (entry.action) {
            case Action::Inside:
                Click(*story, {(bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f});
                break;
            case Action::Outside:
                Click(*story, {bounds.left - 20.0f, bounds.top - 20.0f});
                break;
            case Action::Escape:
                story->OnKeyDown(nullptr, kol::kKeyEscape);
                break;
        }
        EXPECT_FALSE(story->IsShown());
        EXPECT_EQ(story->GetResult(), (kol::ModalResult{entry.kind, std::string()}));
    }
}

TEST_F(StoryPopupTest, TheVoiceOverPlaysWhileShownAndIsCutOffAtClose) {
    const kol::RefCounterPtr<StoryPopup> story = MakeStory("Intro");
    story->Show(0);
    // The sound is held by its own reference so it can still be checked after the popup drops it
    // on close.
    const kol::RefCounterPtr<kol::CadiSound> voice(story->GetVoiceSound());
    ASSERT_TRUE(IsPlaying(voice.Get()));
    EXPECT_EQ(voice->GetEventName(), "Voice");
    story->CloseWithResult({});
    EXPECT_TRUE(voice->IsStopped());
    EXPECT_EQ(story->GetVoiceSound(), nullptr);
}

TEST_F(StoryPopupTest, AStoryWithoutVoiceOverOpensSilently) {
    // The live sound count taken before showing must be unchanged afterwards, so a silent story
    // starts no sound at all.
    const size_t before = bed.GetContextPtr()->GetSoundEngine().GetLiveSoundCount();
    const kol::RefCounterPtr<StoryPopup> story = MakeStory("Quiet");
    story->Show(0);
    EXPECT_EQ(story->GetVoiceSound(), nullptr);
    EXPECT_EQ(bed.GetContextPtr()->GetSoundEngine().GetLiveSoundCount(), before);
    story->CloseWithResult({});
    EXPECT_FALSE(story->IsShown());
}

TEST_F(StoryPopupTest, AReloadBuildsThePopupOfTheSameStoryInItsPlace) {
    kol::ScreenRefCounterPtr<StoryPopup> story(MakeStory("Quiet"));
    StoryPopup* const first = story.Get();
    // Reload replaces the object the screen pointer holds; only the old address is kept, for
    // comparison.
    story->Reload(kol::ProgressInfo());
    ASSERT_NE(story.Get(), first);
    EXPECT_EQ(story->GetStoryId(), "Quiet");
    EXPECT_EQ(Message(*story).GetDisplayText(), "Hush.");
}

}  // namespace
}  // namespace Ombrion
