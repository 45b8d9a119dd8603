/*
 * Reads the sound events of the "xml/sfx.xml" document into a map keyed by element name, keeping
 * only those meant for this device's form factor, and builds a playable sound on request. Events
 * are found by nesting: an element whose child elements have no children of their own is an event,
 * and any deeper one is a group searched in turn. Building reads the event's files, flags and
 * volume, chooses a silent, single-player or sequence implementation and wraps it in a CadiSound
 * on the event's channel.
 */
#include "engine/media/CadiSoundLibrary.h"

#include <algorithm>

#include "engine/core/app/Locale.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/AudioFactoryIrrKlang.h"
#include "engine/media/Sound.h"

namespace kol {

namespace {

bool HasChildElements(const XmlNode& node) {
    return node.GetFirstChildElement() != nullptr;
}

std::string ExpandLanguage(const std::string& fileName, const std::string& languageId = std::string()) {
    // Names without the wildcard are returned as they are, without asking the locale.
    if (fileName.find("{lng}") == std::string::npos) {
        return fileName;
    }
    return Locale::GetInstance()->ExpandLanguageWildcard(fileName, languageId);
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    // Empty items are skipped: "phone,,tablet" gives two names, an empty text gives none, and a
    // trailing comma adds nothing.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        if (end > start) {
            names.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

bool IsDefinedOnThisDevice(const XmlNode& event) {
    const std::vector<std::string> formFactors = SplitList(event.GetString("FormFactor"));
    const std::string& current =
        PlatformSingleton::GetFormFactor(PlatformSingleton::GetCurrentFormFactor()).name;
    // No FormFactor means every device.
    return formFactors.empty() ||
           std::find(formFactors.begin(), formFactors.end(), current) != formFactors.end();
}

// The standard shuffle over the engine's 15-bit generator.
void Shuffle(std::vector<std::string>& files) {
    for (size_t i = 1; i < files.size(); ++i) {
        uint64_t draw = 0;
        // Each pass adds 15 more random bits until they cover i: one draw for i up to 32767, two
        // from 32768 on.
        for (size_t range = 1; range <= i; range <<= 15) {
            draw = (draw << 15) | uint64_t(GetRandomGenerator().Next());
        }
        // Position i swaps with one drawn from 0 to i, so it may stay in place.
        std::swap(files[i], files[draw % (i + 1)]);
    }
}

}  // namespace

namespace impl {

std::vector<std::string> ReadEventFiles(const XmlNode& event, const std::string& languageId) {
    std::vector<std::string> files;
    const std::string first = event.GetString("File");
    if (first.empty()) {
        return files;
    }
    files.push_back(ExpandLanguage(first, languageId));
    // Numbering goes on from File1 and stops at the first gap, so with File, File1 and File3 only
    // the first two are read.
    for (int number = 1;; ++number) {
        const std::string next = event.GetString("File" + std::to_string(number));
        if (next.empty()) {
            break;
        }
        files.push_back(ExpandLanguage(next, languageId));
    }
    return files;
}

float ReadEventVolume(const XmlNode& event) {
    const float volume = event.GetFloat("Volume", 1.0f);
    // A value of 80 reads as 0.8, while 0.5 and 1 are taken as they are.
    return volume > 1.0f ? volume / 100.0f : volume;
}

int ReadEventChannel(const XmlNode& event) {
    const std::string type = event.GetString("Type");
    if (type == "music") {
        return SoundChannelMusic;
    }
    return type == "environment" ? SoundChannelBackground : SoundChannelEffects;
}

}  // namespace impl

CadiSoundLibrary::CadiSoundLibrary() : CadiSoundLibrary(MakeRef<AudioFactoryIrrKlang>()) {}

CadiSoundLibrary::CadiSoundLibrary(const RefCounterPtr<AudioFactory>& factory) : factory_(factory) {
    const RefCounterPtr<XmlNode> document =
        ResourceLoader::GetInstance()->GetXmlResourceCache()->LoadDocument(ResourceLocator("xml/sfx.xml"));
    ReadEvents(*document);
}

bool CadiSoundLibrary::ReadEvents(const XmlNode& node) {
    bool metEvent = false;
    for (RefCounterPtr<XmlNode> child = node.GetFirstChildElement(); child;
         child = child->GetNextSiblingElement()) {
        if (!HasChildElements(*child)) {
            continue;
        }
        metEvent = true;
        // A child whose own children hold no elements is an event; one with deeper elements is a
        // group already searched by the recursive call.
        if (!ReadEvents(*child)) {
            AddEvent(child);
        }
    }
    return metEvent;
}

void CadiSoundLibrary::AddEvent(const RefCounterPtr<XmlNode>& event) {
    if (!IsDefinedOnThisDevice(*event)) {
        return;
    }
    const std::string& name = event->GetName();
    // A later event of the same name replaces the earlier one, after logging.
    if (events_.contains(name)) {
        GetSoundDebugLog(LogSeverityError)
            << "Duplicated event name, previous sound ignored: '" << name << "'.";
    }
    events_[name] = event;
}

std::vector<std::string> CadiSoundLibrary::GetEventNames() const {
    std::vector<std::string> names;
    for (const auto& event : events_) {
        names.push_back(event.first);
    }
    return names;
}

std::vector<std::string> CadiSoundLibrary::GetEventFiles(const std::string& eventName,
                                                         const std::string& languageId) const {
    const auto found = events_.find(eventName);
    return found == events_.end() ? std::vector<std::string>()
                                  : impl::ReadEventFiles(*found->second, languageId);
}

RefCounterPtr<CadiSound> CadiSoundLibrary::CreateSound(const std::string& eventName) {
    const auto found = events_.find(eventName);
    if (found == events_.end()) {
        GetSoundDebugLog(LogSeverityWarning) << "Missing event: '" << eventName << "'.";
        return nullptr;
    }
    try {
        return BuildSound(eventName, *found->second);
    } catch (const Exception& error) {
        GetSoundDebugLog(LogSeverityError) << error.GetMessage();
        return nullptr;
    }
}

RefCounterPtr<CadiSound> CadiSoundLibrary::BuildSound(const std::string& eventName, const XmlNode& event) {
    std::vector<std::string> files = impl::ReadEventFiles(event);
    const bool playAll = event.GetInt("PlayAll", 0) != 0;
    const bool shuffle = playAll && event.GetInt("Shuffle", 0) != 0;
    const bool loop = event.GetInt("Loop", 0) != 0;
    const int fade = event.GetInt("Fade", 0);
    const float volume = impl::ReadEventVolume(event);

    std::unique_ptr<impl::CadiSoundImpl> implementation;
    if (files.empty()) {
        implementation = std::make_unique<impl::SilentCadiSound>();
    } else if ((files.size() == 1 && !(loop && fade != 0)) || (files.size() > 1 && !playAll && fade == 0)) {
        const size_t pick = files.size() == 1 ? 0 : size_t(GetRandomGenerator().Next()) % files.size();
        implementation = std::make_unique<impl::SimpleCadiSound>(*factory_, files[pick], loop, volume);
    } else {
        if (shuffle) {
            // The order is shuffled once per built sound, so a looping sequence repeats the same
            // order.
            Shuffle(files);
        }
        implementation =
            std::make_unique<impl::MultiCadiSound>(factory_, std::move(files), loop, fade, volume);
    }
    return MakeRef<CadiSound>(eventName, impl::ReadEventChannel(event), std::move(implementation));
}

// The file names are expanded as when a sound is built, so that the files
// preloaded are the ones that will play.
void CadiSoundLibrary::PreloadFiles() {
    for (const auto& [name, event] : events_) {
        // Events without a nonzero Prepare are left to load when played.
        if (event->GetInt("Prepare", 0) == 0) {
            continue;
        }
        for (RefCounterPtr<XmlNode> child = event->GetFirstChildElement(); child;
             child = child->GetNextSiblingElement()) {
            if (child->GetName().starts_with("File")) {
                // Every child whose name starts with File is preloaded, whatever its number.
                factory_->PreloadFile(ExpandLanguage(child->GetText()));
            }
        }
    }
}

}  // namespace kol
