#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/media/CadiSound.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/TModalScreen.h"

namespace Ombrion {

// One piece of the game's story: the popup "project/Popups/Story" whose text
// "Message" shows the project text "StoryData/" + the story's "TextId", while
// the story's "VoiceOver" sound event reads it. The story's data lies at
// "project/StoryData/" + its id. A click into the popup answers kind 1
// (ModalResult::kOk); Escape or a click outside answers none.
class StoryPopup : public kol::TModalScreen {
public:
    static constexpr const char* kLayoutPath = "project/Popups/Story";
    static constexpr const char* kStoryDataPath = "project/StoryData/";

    // Throws what the layout's loader throws.
    StoryPopup(std::string storyId, const kol::RefCounterPtr<kol::GameContext>& context,
               kol::ProgressInfo progress);

    // Replaces itself with a new popup of the same story.
    void Reload(kol::ProgressInfo progress) override;
    void OnClickInside(const kol::MouseButtonEvent& event) override;

    const std::string& GetStoryId() const { return storyId_; }
    const std::string& GetVoiceOver() const { return voiceOver_; }
    // Null while no voice-over plays.
    kol::CadiSound* GetVoiceSound() const { return voiceSound_.Get(); }

protected:
    // Starts with no answer and starts the voice-over.
    void OnShow(int parameter) override;
    // Cuts the voice-over off at once.
    void OnClose() override;

private:
    std::string storyId_;
    std::string voiceOver_;
    kol::RefCounterPtr<kol::CadiSound> voiceSound_;
};

}  // namespace Ombrion
