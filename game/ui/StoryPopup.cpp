/*
 * A modal popup for one story entry: the constructor loads the story's settings, fills the
 * "Message" text and keeps the voice-over event name. OnShow starts that sound and OnClose stops
 * it, while Reload rebuilds the popup from the stored story id.
 */
#include "game/ui/StoryPopup.h"

#include <utility>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/ui/TText.h"

namespace Ombrion {

StoryPopup::StoryPopup(std::string storyId, const kol::RefCounterPtr<kol::GameContext>& context,
                       kol::ProgressInfo progress)
    : TModalScreen(context, kol::ScreenDescription::Find(kLayoutPath, kol::ScreenKind::Popup, nullptr),
                   std::move(progress)),
      storyId_(std::move(storyId)) {
    const kol::RefCounterPtr<kol::SettingsNode> story = kol::GetSettings(kStoryDataPath + storyId_);
    kol::RefCounterPtr<kol::TText> message;
    if (GetObjects().FindObject("Message", message)) {
        // The text receives the full project path, story data prefix plus "TextId", not the raw
        // id.
        message->SetText(kStoryDataPath + story->GetString("TextId"));
    }
    voiceOver_ = story->GetString("VoiceOver");
}

void StoryPopup::Reload(kol::ProgressInfo progress) {
    // The same story id and context go into the new popup, so it shows the same story.
    ReplaceWith(kol::MakeRef<StoryPopup>(storyId_, GetContextPtr(), std::move(progress)));
}

void StoryPopup::OnClickInside(const kol::MouseButtonEvent& /*event*/) {
    CloseWithResult({kol::ModalResult::kOk, std::string()});
}

void StoryPopup::OnShow(int parameter) {
    TModalScreen::OnShow(parameter);
    // The playing sound is held so that OnClose can stop it.
    voiceSound_ = kol::RefCounterPtr<kol::CadiSound>(GetContext().GetSoundEngine().Play(voiceOver_));
}

void StoryPopup::OnClose() {
    TModalScreen::OnClose();
    if (voiceSound_) {
        voiceSound_->Stop();
        // Clearing the pointer makes GetVoiceSound return null and turns a second close into a
        // no-op.
        voiceSound_.Reset();
    }
}

}  // namespace Ombrion
