// Reads the input as a saved field, player data, and plays on it; a field that
// loads must also save.
#include "engine/core/base/Exception.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/fuzz/FuzzXml.h"
#include "game/rules/fuzz/FuzzBoard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kol::RefCounterPtr<kol::XmlNode> saved = kol::fuzz::LoadXml(data, size, "GameState.dat");
    if (!saved) {
        return 0;
    }
    kol::RefCounterPtr<Ombrion::Field> field;
    try {
        field = Ombrion::Field::LoadFromXml(*saved);
    } catch (const kol::Exception&) {
        return 0;
    }
    field->SaveToXml(*kol::XmlFactory::CreateDocument("GameState"));
    Ombrion::fuzz::PlayBoard(field);
    return 0;
}
