#pragma once

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/CadiSoundEventSink.h"
#include "game/board/tests/SymbolBoardTestBed.h"
#include "game/rules/MatchLogicEventSink.h"

namespace Ombrion::testing {

// The sound events that start and the building stones collected, in order.
class ToolEvents : public kol::CadiSoundEventSink, public MatchLogicEventSink {
public:
    void OnCadiSoundStarted(kol::CadiSound* sound) override { sounds.push_back(sound->GetEventName()); }
    void OnCadiSoundStopped(kol::CadiSound* /*sound*/) override {}
    void OnBuildingStoneCollected(MatchLogic& /*logic*/, const CellPosition& position) override {
        collected.push_back(position);
    }

    std::vector<std::string> sounds;
    std::vector<CellPosition> collected;
};

// The particle emitter of the match screen under the name, from "fx/trail.ptc"
// (emitting for a second).
inline std::string TrailEmitterObject(const std::string& name) {
    return "<" + name +
           "><Enabled>false</Enabled><Source>fx/trail.ptc</Source><EmitterName>Trail</EmitterName></" + name +
           ">";
}

// The symbol board of SymbolBoardTestBed with a tool's settings
// ("project/Game/Tools/<tool>"), the named emitters and any further objects
// on the screen and the given sound events known to the sound engine.
class ToolTestBed {
public:
    ToolTestBed(const std::string& tool, const std::string& toolSettings,
                const std::vector<std::string>& emitters, const std::vector<std::string>& soundEvents,
                const std::string& screenObjects = "")
        : board_(
              "", EmitterObjects(emitters) + screenObjects,
              [&soundEvents](const kol::testing::DataFolder& data) {
                  data.WriteGameData("xml/sfx.xml", SoundLibrary(soundEvents));
              },
              "<Game><Tools><" + tool + ">" + toolSettings + "</" + tool + "></Tools></Game>") {
        // The engine read its library before the test's sounds were written.
        kol::CadiSoundEngine& sounds = board_.Context()->GetScreen().GetContext().GetSoundEngine();
        sounds.GetLibrary() =
            kol::CadiSoundLibrary(kol::RefCounterPtr<kol::AudioFactory>(&sounds.GetLibrary().GetFactory()));
        soundSubscription_ = kol::EventSubscription(sounds, static_cast<kol::CadiSoundEventSink*>(&events_));
        logicSubscription_ =
            kol::EventSubscription(board_.Logic(), static_cast<MatchLogicEventSink*>(&events_));
    }

    SymbolBoardTestBed& Board() { return board_; }
    ToolEvents& Events() { return events_; }
    const std::vector<std::string>& Sounds() const { return events_.sounds; }

private:
    static std::string SoundLibrary(const std::vector<std::string>& events) {
        std::string sfx = "<sfx>";
        for (const std::string& event : events) {
            sfx += "<" + event + "><Volume>1</Volume></" + event + ">";
        }
        return sfx + "</sfx>";
    }
    static std::string EmitterObjects(const std::vector<std::string>& names) {
        std::string objects;
        for (const std::string& name : names) {
            objects += TrailEmitterObject(name);
        }
        return objects.empty() ? "" : "<TParticleEmitter>" + objects + "</TParticleEmitter>";
    }

    SymbolBoardTestBed board_;
    ToolEvents events_;
    kol::EventSubscription soundSubscription_;
    kol::EventSubscription logicSubscription_;
};

}  // namespace Ombrion::testing
