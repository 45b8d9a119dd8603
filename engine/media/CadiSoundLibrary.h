#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/io/XmlNode.h"
#include "engine/media/AudioFactory.h"
#include "engine/media/CadiSound.h"

namespace kol {

// The sound events of the document "xml/sfx": each event names its files,
// volume, channel, looping, sequence and fade; the library builds playable
// sounds by event name.
class CadiSoundLibrary {
public:
    // Makes the audio factory and reads the events; a missing or invalid
    // document throws the XML cache's error.
    CadiSoundLibrary();
    // Reads the events with the given factory (tests).
    explicit CadiSoundLibrary(const RefCounterPtr<AudioFactory>& factory);

    // None for an unknown event or an event that cannot be played; both logged.
    RefCounterPtr<CadiSound> CreateSound(const std::string& eventName);
    // Preloads the files of every event marked "Prepare", in name order.
    void PreloadFiles();

    bool IsEventDefined(const std::string& eventName) const { return events_.contains(eventName); }
    // The events defined on this device, in name order.
    std::vector<std::string> GetEventNames() const;
    // The files a sound of the event plays, "{lng}" replaced by the
    // language's suffix (the current language's when empty); none for an
    // unknown event.
    std::vector<std::string> GetEventFiles(const std::string& eventName,
                                           const std::string& languageId = std::string()) const;
    AudioFactory& GetFactory() { return *factory_; }

private:
    bool ReadEvents(const XmlNode& node);
    void AddEvent(const RefCounterPtr<XmlNode>& event);
    RefCounterPtr<CadiSound> BuildSound(const std::string& eventName, const XmlNode& event);

    RefCounterPtr<AudioFactory> factory_;
    std::map<std::string, RefCounterPtr<XmlNode>> events_;
};

namespace impl {

// The files of an event: "File", then "File1", "File2", ... up to the first
// missing or empty one, each with "{lng}" replaced by the language's suffix
// (the current language's when the id is empty).
std::vector<std::string> ReadEventFiles(const XmlNode& event, const std::string& languageId = std::string());
// "Volume", where a value above 1 is a percentage.
float ReadEventVolume(const XmlNode& event);
// "Type": "music" the Music channel, "environment" Background, else Effects.
int ReadEventChannel(const XmlNode& event);

}  // namespace impl

}  // namespace kol
