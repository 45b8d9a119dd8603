#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/ui/ScreenAnimationPlayer.h"
#include "engine/ui/TText.h"

namespace Ombrion {

// The game's credits, made for one showing: the engine's credits with their
// screen animations, version texts that follow the game's version, and the
// voice actors' block, shown only in the languages that have a text for it.
//
// Layout "framework/Screens/Credits": the optional texts "Version" and
// "Version1" (found in the panels too), whose texts may hold the version
// macros ("{GameMajor}", "{ResourceVersion}" ...); the optional objects
// "Voice", "VoiceCap" and "VoiceDelimiter", where "Voice" shows the text of
// its own settings path; and the scroll panel "ScrollPanel", stacked again
// once the voice block is shown or hidden.
class OmbrionCreditsScreen : public kol::CreditsScreen {
public:
    static constexpr const char* kLayoutPath = "framework/Screens/Credits";

    OmbrionCreditsScreen(const kol::RefCounterPtr<kol::GameContext>& context, const std::string& layoutPath,
                         kol::ProgressInfo progress);
    ~OmbrionCreditsScreen() override;

    void Reload(kol::ProgressInfo progress) override;
    // The screen's objects, then the version texts, each shown again only
    // when its expanded text differs from the one shown.
    void Update() override;

    const std::vector<kol::RefCounterPtr<kol::TText>>& GetVersionTexts() const { return versionTexts_; }
    kol::ScreenAnimationPlayer& GetAnimationPlayer() const { return *animationPlayer_; }

protected:
    // Starts without an answer and shows the voice block by the language.
    void OnShow(int parameter) override;

private:
    void ShowVoiceBlockByLanguage();

    std::vector<kol::RefCounterPtr<kol::TText>> versionTexts_;
    // The version texts as the layout gives them, with their macros.
    std::vector<std::string> versionTemplates_;
    std::unique_ptr<kol::ScreenAnimationPlayer> animationPlayer_;
};

}  // namespace Ombrion
