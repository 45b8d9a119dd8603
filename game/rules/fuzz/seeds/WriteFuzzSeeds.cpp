// Writes the first corpus files of the level and saved field fuzzers: the
// tests' levels, and the saved form of each one's playing copy.
//
//   ombrion_rules_seeds <corpus root>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/io/Stream.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/fuzz/FuzzSeeds.h"
#include "game/rules/Field.h"

namespace {

class TextStream : public kol::OutputStream {
public:
    std::string GetName() const override { return "GameState.dat"; }
    uint32_t GetSize() override { return static_cast<uint32_t>(text.size()); }
    uint32_t GetPosition() override { return GetSize(); }
    void Write(const void* data, uint32_t count) override {
        text.append(static_cast<const char*>(data), count);
    }

    std::string text;
};

// The saved form of the level's playing copy; empty for a level that does not load.
std::string SavedField(const std::string& path) {
    try {
        const kol::RefCounterPtr<Ombrion::Field> level =
            Ombrion::Field::FromLevel(*kol::XmlFactory::LoadFromFile(path), {});
        const kol::RefCounterPtr<kol::XmlNode> saved = kol::XmlFactory::CreateDocument("GameState");
        Ombrion::Field::Clone(*level, {100, 101, 102, 103}, 300)->SaveToXml(*saved);
        const kol::RefCounterPtr<TextStream> out = kol::MakeRef<TextStream>();
        kol::XmlFactory::SaveToStream(*saved, *out);
        return out->text;
    } catch (const kol::Exception&) {
        return std::string();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const kol::fuzz::SeedWriter seeds(argv[1]);
    seeds.CopyFiles("ombrion_rules_fuzz_Level", "game/rules/tests/data", ".xml");
    for (const auto& path : kol::fuzz::SeedWriter::ListFiles("game/rules/tests/data", ".xml")) {
        const std::string saved = SavedField(path.string());
        if (!saved.empty()) {
            seeds.Write("ombrion_rules_fuzz_SavedField", path.filename().string(), saved);
        }
    }
    return 0;
}
