/*
 * Gathers every voice-over the game plays as a popup opens into one list of sound-event uses, then
 * hands that list to the shared sound-event check. How-to-play popups add their own ids as event
 * names. Stories are read from the settings store; a story with no node, or with an empty
 * "VoiceOver", is recorded as a failure at once and is not listed. CheckVoiceOvers passes the same
 * failures list to both steps.
 */
#include "tools/koldatacheck/VoiceOverCheck.h"

#include <string>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/SettingsStore.h"
#include "game/state/TutorialIds.h"

namespace kol::impl {

namespace {

constexpr const char kStoryData[] = "project/StoryData/";
// The data is checked as the desktop game reads it.
constexpr bool kDesktop = true;

void AddTutorialVoices(std::vector<SoundEventUse>& uses) {
    for (const std::string& id : Ombrion::ListAllTutorialIds(kDesktop)) {
        uses.push_back({kSoundDocument, "how-to-play popup \"" + id + "\"", id});
    }
}

// When the story's node is absent, voiceOver stays empty. A missing node and an empty key
// therefore give the same single "no \"VoiceOver\"" failure, and the story is skipped.
void AddStoryVoices(std::vector<SoundEventUse>& uses, GameDataFailures& failures) {
    const RefCounterPtr<SettingsStore> store = ResourceLoader::GetInstance()->GetSettingsStore();
    for (const std::string& story : Ombrion::ListStoryIds()) {
        const std::string where = kStoryData + story;
        RefCounterPtr<SettingsNode> node;
        std::string voiceOver;
        if (store->TryGetNode(where, node)) {
            voiceOver = node->GetString("VoiceOver");
        }
        if (voiceOver.empty()) {
            failures.push_back({GameDataRule::VoiceOverMissing, where, "no \"VoiceOver\""});
            continue;
        }
        // The story's settings path is the document of this use, so a failure for an undefined
        // event names where the event name was read.
        uses.push_back({where, "story \"" + story + "\"", voiceOver});
    }
}

}  // namespace

std::vector<SoundEventUse> ListVoiceOverEvents(GameDataFailures& failures) {
    std::vector<SoundEventUse> uses;
    AddTutorialVoices(uses);
    AddStoryVoices(uses, failures);
    return uses;
}

void CheckVoiceOvers(GameDataFailures& failures) {
    CheckSoundEventUses(ListVoiceOverEvents(failures), GameDataRule::VoiceOverMissing, failures);
}

}  // namespace kol::impl
