/*
 * Checks that text ids resolve in every offered language and that sound events are defined in
 * "xml/sfx", turning each gap into a GameDataFailure. CheckTexts switches the resource loader
 * through the offered languages and collects, for each id, the languages that lack it. The sound
 * checks build a CadiSoundLibrary on a factory that makes no players and query its event names.
 */
#include "tools/koldatacheck/DataPresence.h"

#include <algorithm>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/AudioFactory.h"
#include "tools/koldatacheck/LayoutChecker.h"

namespace kol::impl {

namespace {

constexpr const char kProjectTexts[] = "xml/text_project";
constexpr const char kFrameworkTexts[] = "xml/text_framework";

using TextLookup = std::string (*)(const std::string& id, bool* found);

// Asked only which events are defined: it makes no player.
class SilentAudioFactory : public AudioFactory {
public:
    RefCounterPtr<AudioPlayer> CreatePlayer(const std::string& /*fileName*/) override { return nullptr; }
    void PreloadFile(const std::string& /*fileName*/) override {}
};

}  // namespace

std::string JoinLanguages(const std::vector<std::string>& languages) {
    std::string joined;
    for (const std::string& language : languages) {
        // The separator is added only once something has been joined, and an empty list gives an
        // empty string.
        joined += (joined.empty() ? "" : ", ") + language;
    }
    return joined;
}

namespace {

// Each id that the lookup does not find in one of the offered languages, as
// a failure naming the text document and those languages.
void CheckTexts(TextLookup lookup, const char* document, const std::vector<std::string>& ids,
                GameDataRule rule, GameDataFailures& failures) {
    // Parallel to ids: slot i gathers the languages lacking ids[i], so each id yields one failure
    // however many languages lack it.
    std::vector<std::vector<std::string>> missingIn(ids.size());
    for (const std::string& language : ReadOfferedLanguages()) {
        // Changes the loader's language for the whole program; the lookup reads in that language.
        ResourceLoader::GetInstance()->SetLanguageId(language);
        for (size_t index = 0; index < ids.size(); ++index) {
            bool found = false;
            // The returned text is ignored; only the found flag counts.
            lookup(ids[index], &found);
            if (!found) {
                missingIn[index].push_back(language);
            }
        }
    }
    for (size_t index = 0; index < ids.size(); ++index) {
        if (!missingIn[index].empty()) {
            // An id "Intro" missing in EN and FR gives: no text "Intro" (EN, FR). With no offered
            // languages, nothing is reported.
            failures.push_back(
                {rule, document, "no text \"" + ids[index] + "\" (" + JoinLanguages(missingIn[index]) + ")"});
        }
    }
}

}  // namespace

CadiSoundLibrary ReadSoundEvents() {
    return CadiSoundLibrary(MakeRef<SilentAudioFactory>());
}

void CheckSoundEventUses(const std::vector<SoundEventUse>& uses, GameDataRule rule,
                         GameDataFailures& failures) {
    try {
        const CadiSoundLibrary library = ReadSoundEvents();
        // Read once, so each missing event can be compared against all defined names regardless of
        // letter case.
        const std::vector<std::string> defined = library.GetEventNames();
        for (const SoundEventUse& use : uses) {
            if (library.IsEventDefined(use.event)) {
                continue;
            }
            // A what of animation "x" and an event "Boom" give: animation "x": no event "Boom". If
            // "boom" is defined, the first such name found is added to the detail.
            std::string detail = (use.what.empty() ? "" : use.what + ": ") + "no event \"" + use.event + "\"";
            const std::string lower = ToLowerUtf8(use.event);
            const auto sameLetters =
                std::find_if(defined.begin(), defined.end(),
                             [&lower](const std::string& name) { return ToLowerUtf8(name) == lower; });
            if (sameLetters != defined.end()) {
                detail += ", only \"" + *sameLetters + "\", whose letter case differs";
            }
            failures.push_back({rule, use.where, detail});
        }
    } catch (const Exception& failure) {
        // An unreadable document yields this one failure in place of any per-use failures.
        failures.push_back({rule, kSoundDocument, failure.GetMessage()});
    }
}

void CheckSoundEvents(const std::vector<std::string>& events, GameDataRule rule, GameDataFailures& failures) {
    std::vector<SoundEventUse> uses;
    for (const std::string& event : events) {
        // The what is left empty, so the detail starts directly with "no event".
        uses.push_back({kSoundDocument, std::string(), event});
    }
    CheckSoundEventUses(uses, rule, failures);
}

void CheckProjectTexts(const std::vector<std::string>& ids, GameDataRule rule, GameDataFailures& failures) {
    CheckTexts(GetProjectText, kProjectTexts, ids, rule, failures);
}

void CheckFrameworkTexts(const std::vector<std::string>& ids, GameDataRule rule, GameDataFailures& failures) {
    CheckTexts(GetText, kFrameworkTexts, ids, rule, failures);
}

}  // namespace kol::impl
