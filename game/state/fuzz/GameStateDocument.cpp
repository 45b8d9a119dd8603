// Reads the input as a player's saved progress, the way a save slot is read,
// and saves it back: what loads must save, the save must load, and saving
// again must give the same document.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/io/fuzz/FuzzXml.h"
#include "game/state/GameState.h"
#include "game/state/testing/TestGameState.h"

namespace {

Ombrion::GameState& GetState() {
    static const kol::RefCounterPtr<Ombrion::GameState> state = Ombrion::testing::MakeTestGameState();
    return *state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kol::RefCounterPtr<kol::XmlNode> saved = kol::fuzz::LoadXml(data, size, "save_actual.dat");
    if (!saved) {
        return 0;
    }
    Ombrion::GameState& state = GetState();
    try {
        state.LoadFromDocument(*saved);
    } catch (const kol::Exception&) {
        return 0;
    }
    const std::string first = Ombrion::testing::PrintDocument(*state.SaveToDocument());
    state.LoadFromDocument(
        *kol::fuzz::LoadXml(reinterpret_cast<const uint8_t*>(first.data()), first.size(), "save_actual.dat"));
    const std::string second = Ombrion::testing::PrintDocument(*state.SaveToDocument());
    if (first != second) {
        std::fprintf(stderr, "The second save differs from the first:\n%s\n----\n%s\n", first.c_str(),
                     second.c_str());
        std::abort();
    }
    return 0;
}
