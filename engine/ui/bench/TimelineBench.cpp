#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/io/testing/ParseXml.h"
#include "engine/ui/TimelineAnimation.h"
#include "engine/ui/testing/TimelineTestObjects.h"

namespace {

constexpr int kAnimationCount = 1000;

std::string Key(const char* type, int frame, const std::string& value) {
    return std::string("<KeyFrame><Type>") + type + "</Type><Frame>" + std::to_string(frame) + "</Frame>" +
           value + "</KeyFrame>";
}

// A looping timeline of 60 frames with three key frames on each of the
// eight tracks.
std::string EightTracks() {
    std::string speed;
    std::string sprite;
    std::string effect;
    for (int frame : {0, 30, 59}) {
        const std::string n = std::to_string(frame);
        speed += Key("speed", frame, "<FrameTime>" + std::to_string(0.02 + frame * 0.0001) + "</FrameTime>");
        sprite += Key("position", frame, "<Position>" + n + ",-" + n + "</Position>") +
                  Key("pivot", frame, "<PivotOffset>" + n + ",1</PivotOffset>") +
                  Key("rotation", frame, "<RotationAngle>" + n + "</RotationAngle>") +
                  Key("scale", frame, "<Scale>1," + std::to_string(1 + frame / 60.0) + "</Scale>") +
                  Key("alpha", frame, "<Alpha>" + std::to_string(1 - frame / 120.0) + "</Alpha>") +
                  Key("spriteframe", frame, "<FrameIndex>" + std::to_string(frame % 8) + "</FrameIndex>");
        effect +=
            Key("effect", frame,
                "<Effects><Effect><EffectType>cadi</EffectType><EffectString>Tick</EffectString></Effect>"
                "</Effects>");
    }
    return "<TimelineAnimation><FrameCount>60</FrameCount><Loop>true</Loop>"
           "<ObjectAnimation><ObjectId>TimelineSpeed</ObjectId>" +
           speed + "</ObjectAnimation><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>" + sprite +
           "</ObjectAnimation><ObjectAnimation><ObjectId>TimelineEffect</ObjectId>" + effect +
           "</ObjectAnimation></TimelineAnimation>";
}

// An effect player that plays nothing, as most of the game's are between their keys.
class SilentEffect : public kol::TimelineEffect {};

// A thousand animations, each of a sprite of eight frames over its own
// graphic and an effect player, advanced by one frame of a 60 Hz loop.
void BM_AdvanceTimelinesOneFrame(benchmark::State& state) {
    const kol::RefCounterPtr<kol::XmlNode> element = kol::testing::ParseXml(EightTracks());
    std::vector<kol::RefCounterPtr<kol::TimelineAnimation>> animations;
    for (int i = 0; i < kAnimationCount; ++i) {
        kol::RefCounterPtr<kol::TimelineAnimation> animation = kol::MakeRef<kol::TimelineAnimation>();
        animation->BindSprite(kol::MakeRef<kol::testing::FramedSprite>(8));
        animation->BindEffect(kol::MakeRef<SilentEffect>());
        animation->ReadSettings(*element);
        // Spread over the loop, as animations started at different times are.
        animation->Update(static_cast<float>(i) * 0.0013f);
        animations.push_back(animation);
    }
    for (auto _ : state) {
        for (const kol::RefCounterPtr<kol::TimelineAnimation>& animation : animations) {
            animation->Update(1.0f / 60.0f);
        }
    }
    state.counters["per animation"] = benchmark::Counter(
        kAnimationCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdvanceTimelinesOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
