// Reads the input as a level: its board, the playing copy a game mode makes
// of it, and a few moves of the match logic on that copy.
#include "engine/core/base/Exception.h"
#include "engine/core/io/fuzz/FuzzXml.h"
#include "game/rules/fuzz/FuzzBoard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kol::RefCounterPtr<kol::XmlNode> level = kol::fuzz::LoadXml(data, size, "levels/fuzz.xml");
    if (!level) {
        return 0;
    }
    try {
        const kol::RefCounterPtr<Ombrion::Field> board = Ombrion::Field::FromLevel(*level, {});
        Ombrion::fuzz::PlayBoard(Ombrion::Field::Clone(*board, {100, 101, 102, 103}, 300));
    } catch (const kol::Exception&) {
    }
    return 0;
}
