#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/CadiSoundEventSink.h"
#include "game/board/tests/SymbolBoardTestBed.h"

namespace Ombrion::testing {

// The sound events that start, in order.
class StartedSounds : public kol::CadiSoundEventSink {
public:
    void OnCadiSoundStarted(kol::CadiSound* sound) override { events.push_back(sound->GetEventName()); }
    void OnCadiSoundStopped(kol::CadiSound* /*sound*/) override {}

    std::vector<std::string> events;
};

// The tools' board: the 5 x 5 symbol board with the tools' settings
// "project/Game/Tools/<name>" written from the given contents, the sound
// events the tools play, and the screen's emitters given as names of the
// trail effect (emitting for a second, its particles living 0.1 s).
class ToolTestBed {
public:
    ToolTestBed(const std::string& toolSettings, const std::vector<std::string>& emitters)
        : board_("", EmitterKeys(emitters), WriteSounds, "<Game><Tools>" + toolSettings + "</Tools></Game>") {
        kol::CadiSoundEngine& engine = SoundEngine();
        engine.GetLibrary() =
            kol::CadiSoundLibrary(kol::RefCounterPtr<kol::AudioFactory>(&engine.GetLibrary().GetFactory()));
        subscription_ = kol::EventSubscription(engine, &sounds_);
    }

    SymbolBoardTestBed& Board() { return board_; }
    const std::vector<std::string>& Sounds() const { return sounds_.events; }

private:
    static std::string EmitterKeys(const std::vector<std::string>& names) {
        std::string keys;
        for (const std::string& name : names) {
            keys += "<" + name + "><Enabled>false</Enabled><Source>fx/trail.ptc</Source>" +
                    "<EmitterName>Trail</EmitterName></" + name + ">";
        }
        return names.empty() ? "" : "<TParticleEmitter>" + keys + "</TParticleEmitter>";
    }

    static void WriteSounds(const kol::testing::DataFolder& data) {
        std::string events;
        for (const std::string name :
             {"tool_3_normal", "tool_3_upgrade", "tool_2_zen_normal", "tool_2_zen_upgrade", "dead_res1",
              "dead_res2", "dead_res3", "dead_res4"}) {
            events += "<" + name + "><Volume>1</Volume></" + name + ">";
        }
        data.WriteGameData("xml/sfx.xml", "<sfx>" + events + "</sfx>");
    }

    kol::CadiSoundEngine& SoundEngine() const {
        return board_.Context()->GetScreen().GetContext().GetSoundEngine();
    }

    SymbolBoardTestBed board_;
    StartedSounds sounds_;
    kol::EventSubscription subscription_;
};

}  // namespace Ombrion::testing
