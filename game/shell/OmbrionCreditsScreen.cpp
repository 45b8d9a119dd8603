/*
 * Adds three things to the engine's credits screen: animations, version texts and a voice block.
 * The constructor finds the "Version" and "Version1" texts once and keeps each one's layout text
 * as a template. Update expands those templates again every frame with the version numbers read
 * from the menu run state. OnShow enables or disables the voice block and its companions by
 * language, then restacks the scroll panel so no gap is left. Reload builds a fresh screen on the
 * same context and layout path and replaces this one with it.
 */
#include "game/shell/OmbrionCreditsScreen.h"

#include <utility>

#include "engine/core/resources/TextFormatting.h"
#include "engine/stdscreens/MenuScreen.h"
#include "engine/ui/TScrollPanel.h"
#include "engine/ui/TextLookup.h"

namespace Ombrion {

namespace {

constexpr const char* kVersionName = "Version";
constexpr const char* kVoiceName = "Voice";
constexpr const char* kVoiceCompanions[] = {"VoiceCap", "VoiceDelimiter"};
constexpr const char* kScrollPanelName = "ScrollPanel";

}  // namespace

OmbrionCreditsScreen::OmbrionCreditsScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                                           const std::string& layoutPath, kol::ProgressInfo progress)
    : kol::CreditsScreen(context, layoutPath, std::move(progress)),
      animationPlayer_(
          std::make_unique<kol::ScreenAnimationPlayer>(kol::RefCounterPtr<kol::TObjectList>(&GetObjects()))) {
    // The second name is built as "Version" plus "1", giving "Version1". A missing text is skipped
    // for both vectors, so versionTexts_ and versionTemplates_ stay the same length with matching
    // indices. The template is stored before any expansion, so its macros are kept.
    for (const std::string& name : {std::string(kVersionName), kVersionName + std::to_string(1)}) {
        kol::RefCounterPtr<kol::TText> text;
        if (GetObjects().FindObjectRecursive(name, text)) {
            versionTexts_.push_back(text);
            versionTemplates_.push_back(text->GetDisplayText());
        }
    }
}

OmbrionCreditsScreen::~OmbrionCreditsScreen() = default;

void OmbrionCreditsScreen::Reload(kol::ProgressInfo progress) {
    ReplaceWith(
        kol::MakeRef<OmbrionCreditsScreen>(GetContextPtr(), GetDescription().GetPath(), std::move(progress)));
}

void OmbrionCreditsScreen::Update() {
    kol::CreditsScreen::Update();
    // The numbers come from the menu run state on every frame, not from kGameVersion, so the texts
    // follow whatever that state holds.
    const kol::impl::MenuRunState& version = *kol::impl::MenuRunState::GetInstance();
    // Each frame expands the stored template, not the text currently shown, so macros replaced
    // once are still there to be replaced the next time.
    for (size_t index = 0; index < versionTexts_.size(); ++index) {
        // ShowText lays the text out again only when it changed.
        versionTexts_[index]->ShowText(kol::ExpandGameTextMacros(versionTemplates_[index], version.gameMajor,
                                                                 version.gameMinor, version.gameBuild));
    }
}

void OmbrionCreditsScreen::OnShow(int parameter) {
    kol::CreditsScreen::OnShow(parameter);
    ShowVoiceBlockByLanguage();
}

// A language without a text for the voice block hides it, and the scroll
// panel closes the gap.
void OmbrionCreditsScreen::ShowVoiceBlockByLanguage() {
    const kol::TObjectList& objects = GetObjects();
    // voiced stays false when there is no "Voice" object, so its companions are then hidden as
    // well.
    bool voiced = false;
    kol::RefCounterPtr<kol::TObject> voice;
    if (objects.FindObjectRecursive(kVoiceName, voice)) {
        // The lookup reports through &voiced for the object's own settings path, and that result
        // decides whether the block shows.
        kol::GetTextByQualifiedId(voice->GetSettingsPath(), &voiced);
        voice->SetEnabled(voiced);
    }
    // The cap and delimiter always follow voiced, whether or not "Voice" itself exists.
    for (const char* name : kVoiceCompanions) {
        kol::RefCounterPtr<kol::TObject> companion;
        if (objects.FindObjectRecursive(name, companion)) {
            companion->SetEnabled(voiced);
        }
    }
    kol::RefCounterPtr<kol::TScrollPanel> scroll;
    // The scroll panel is looked up only among the top-level objects, not recursively. Arranging
    // it against itself restacks its children after the enabled states change.
    if (objects.FindObject(kScrollPanelName, scroll)) {
        kol::TScrollPanel::ArrangeObjects(*scroll, *scroll);
    }
}

}  // namespace Ombrion
