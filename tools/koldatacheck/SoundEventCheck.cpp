/*
 * Gathers every sound event the game can play, from two sources, and checks them against the sound
 * library. ListAnimationSoundEvents walks the screen names of the animations document, loads each
 * library's named animations over a dummy graphic, and takes the sound records from each
 * animation's effect track. ListCodeSoundEvents flattens a fixed table of events that the game's
 * code plays. CheckSoundEventData passes both lists together to CheckSoundEventUses, then checks
 * that each event's files exist below the sound folder in every offered language. Read errors are
 * turned into failures instead of escaping.
 */
#include "tools/koldatacheck/SoundEventCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/XmlResourceCache.h"
#include "engine/graphics/DummyCapableGraphic.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/KeyFrameKinds.h"
#include "engine/ui/TimelineObject.h"
#include "game/state/SoundEventNames.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/StoredResource.h"

namespace kol::impl {

namespace {

constexpr const char kAnimationsDocument[] = "xml/animations";
// The folder the engine's sound files are opened from (engine/media's FileFactory).
constexpr const char kSoundFolder[] = "sfx/common/";

// The events a feature of the game plays by a name in its code.
struct CodeSounds {
    // Goes into the failure text and stands where an animation name would stand in a
    // SoundEventUse.
    const char* feature;
    std::vector<std::string> events;
};

std::vector<CodeSounds> ListCodeSounds() {
    using namespace Ombrion;
    // The match screen's fixed sounds are joined with every combo sound name, so one entry covers
    // both.
    std::vector<std::string> match = {kSymbolSelectSound, kJokerAppearSound, kChainHitSound,
                                      kBoardFrameSound};
    for (const std::string& combo : ListComboSoundNames()) {
        match.push_back(combo);
    }
    return {
        {"the game's start-up music", {kMainMusic}},
        {"the match screen", match},
        {"the level screens' music", ListLevelMusicNames()},
        {"the adventure and tournament screens", {kLevelWonSound, kLevelLostSound, kTimeUpSound}},
        {"the adventure's board",
         {kStoneAppearSound, kStoneReleasedSound, kNearlyDoneSound, kMinigameCountdownSound,
          kResourceTrailSound, kBonusTrailSound}},
        {"the tournament's board", {kResourceTrailIncreaseSound, kBonusTrailIncreaseSound}},
        {"the resource panel", {kRestockSound}},
        {"the level solved popup", {kTimeUnloadSound, kStarFlySound}},
    };
}

// The sound records of the animation's effect track, each once.
void AddEffectSounds(const TimelineAnimation& animation, const std::string& where, const std::string& name,
                     std::vector<SoundEventUse>& uses) {
    // A negative index means the animation has no effect animation, so it adds nothing.
    const int index = animation.FindEffectAnimation();
    if (index < 0) {
        return;
    }
    // Scoped to one animation: an event used in two animations is listed under each, but an event
    // used twice in one animation is listed once.
    std::set<std::string> events;
    for (const RefCounterPtr<KeyFrame>& key :
         animation.GetObjectAnimations()[size_t(index)]->GetTrack(kEffectTrack)) {
        // Every key frame of the effect track is treated as an EffectKeyFrame; only records of the
        // sound type count.
        for (const EffectRecord& record : static_cast<const EffectKeyFrame&>(*key).GetValue().records) {
            if (record.type != EffectRecord::kSound) {
                continue;
            }
            // A leading "~" is removed, so stopping an event and starting it count as the same
            // event: "~Theme" becomes "Theme". A bare "~" leaves an empty name, which is skipped.
            const std::string event = record.name.starts_with("~") ? record.name.substr(1) : record.name;
            if (!event.empty() && events.insert(event).second) {
                uses.push_back({where, "animation \"" + name + "\"", event});
            }
        }
    }
}

// Every named animation of the library, the first of each name as the engine finds it.
void AddLibrarySounds(const std::string& libraryName, std::vector<SoundEventUse>& uses,
                      GameDataFailures& failures) {
    const std::string where = std::string(kAnimationsDocument) + ": " + libraryName;
    const AnimationLibrary library(libraryName);
    // Only the first element with a given Name is loaded, matching the one the engine finds.
    // Elements that are not Animation get an empty name and are skipped.
    std::set<std::string> names;
    for (RefCounterPtr<XmlNode> element = library.GetEntry().GetFirstChildElement(); element;
         element = element->GetNextSiblingElement()) {
        const std::string name =
            element->GetName() == "Animation" ? element->GetString("Name") : std::string();
        if (name.empty() || !names.insert(name).second) {
            continue;
        }
        try {
            // Each animation is loaded onto a fresh sprite over a dummy graphic, so no drawing
            // resources are needed. A load that throws is reported for that animation alone, and
            // the loop moves on to the next.
            const auto sprite =
                MakeRef<TimelineSpriteCapableGraphic>(MakeRef<DummyCapableGraphic>(), nullptr);
            RefCounterPtr<TimelineAnimation> animation;
            LoadTimelineAnimation(name, sprite, library, MakeRef<TimelineEffect>(), animation);
            AddEffectSounds(*animation, where, name, uses);
        } catch (const Exception& failure) {
            failures.push_back({GameDataRule::SoundEventMissing, where,
                                "animation \"" + name + "\" cannot be read: " + failure.GetMessage()});
        }
    }
}

// Each file of each event in each offered language: where it is missing and
// in which languages, or stored under a name of another letter case.
void CheckSoundFiles(GameDataFailures& failures) {
    const CadiSoundLibrary library = ReadSoundEvents();
    const std::vector<std::string> languages = ReadOfferedLanguages();
    for (const std::string& event : library.GetEventNames()) {
        // Keyed by resource, so each missing file gives one failure that lists all its languages;
        // failures come out in the map's sorted order.
        std::map<std::string, std::vector<std::string>> missingIn;
        // A file stored under another letter case is reported once per event, even when several
        // languages list it.
        std::set<std::string> checked;
        for (const std::string& language : languages) {
            for (const std::string& file : library.GetEventFiles(event, language)) {
                const std::string resource = kSoundFolder + file;
                const StoredResource stored = FindStoredResource(resource);
                if (stored.name == StoredName::Missing) {
                    missingIn[resource].push_back(language);
                } else if (stored.name == StoredName::CaseDiffers && checked.insert(resource).second) {
                    failures.push_back(
                        {GameDataRule::ResourceNameCase, kSoundDocument,
                         "event \"" + event + "\": \"" + resource + "\" stored as " + stored.storedAs});
                }
            }
        }
        for (const auto& [resource, missingLanguages] : missingIn) {
            failures.push_back({GameDataRule::SoundFileMissing, kSoundDocument,
                                "event \"" + event + "\": no file \"" + resource + "\" (" +
                                    JoinLanguages(missingLanguages) + ")"});
        }
    }
}

}  // namespace

std::vector<SoundEventUse> ListAnimationSoundEvents(GameDataFailures& failures) {
    std::vector<SoundEventUse> uses;
    try {
        // If the whole document cannot be loaded, that is one failure; uses collected before the
        // throw are still returned.
        const RefCounterPtr<XmlNode> document =
            ResourceLoader::GetInstance()->GetXmlResourceCache()->LoadDocument(
                ResourceLocator(kAnimationsResource));
        std::set<std::string> libraries;
        for (RefCounterPtr<XmlNode> entry = document->GetFirstChildElement(); entry;
             entry = entry->GetNextSiblingElement()) {
            // Several entries may share a ScreenName; each library is read only once.
            const std::string name = entry->GetString("ScreenName");
            if (!name.empty() && libraries.insert(name).second) {
                AddLibrarySounds(name, uses, failures);
            }
        }
    } catch (const Exception& failure) {
        failures.push_back({GameDataRule::SoundEventMissing, kAnimationsDocument, failure.GetMessage()});
    }
    return uses;
}

std::vector<SoundEventUse> ListCodeSoundEvents() {
    std::vector<SoundEventUse> uses;
    for (const CodeSounds& sounds : ListCodeSounds()) {
        for (const std::string& event : sounds.events) {
            uses.push_back({kSoundDocument, sounds.feature, event});
        }
    }
    return uses;
}

void CheckSoundEventData(GameDataFailures& failures) {
    std::vector<SoundEventUse> uses = ListAnimationSoundEvents(failures);
    for (SoundEventUse& use : ListCodeSoundEvents()) {
        uses.push_back(std::move(use));
    }
    // Uses from animations and from code are checked together, all under SoundEventMissing.
    CheckSoundEventUses(uses, GameDataRule::SoundEventMissing, failures);
    try {
        CheckSoundFiles(failures);
    } catch (const Exception&) {
        // An unreadable document is named once, by the check of the events.
    }
}

}  // namespace kol::impl
