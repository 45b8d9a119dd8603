// Writes the first corpus files of the XML and data package fuzzers: the
// game's XML documents, the level tests' ones, a few with markup the parser reads
// its own way (white space it condenses, a stray UTF-8 lead byte), and small
// packages of each format version.
//
//   kol_core_io_seeds <corpus root>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/io/DataPackageWriter.h"
#include "engine/core/io/fuzz/FuzzSeeds.h"

namespace {

const char* const kXmlPrograms[] = {"kol_core_io_fuzz_XmlDocument", "kol_core_io_fuzz_XmlNesting"};

const char* const kMarkup[] = {
    "<?xml version='1.0' encoding=\"utf-8\" standalone='yes'?><r a='&amp;&#x41;&#66;'>t<![CDATA[<c>]]></r>",
    "<\xEF\xBB\xBF r><\xEF\xBF\xBF\ts k=v/><!-- x --><!DOCTYPE d><?pi?></r>",
    "<r><e x=\"\xC3\xA4\">\xE2\x82\xAC<f/></e></r  >",
    ("<Players><Name>Anna&#x20;&#x20;Lee</Name><Mode>&#32;off</Mode><Blank><![CDATA[ \t]]></Blank>"
     "<Text>  a \t b&#x0A;  <i/> c </Text></Players>"),
    "<N>\xC3<</N>",
};

class ByteStream : public kol::OutputStream {
public:
    std::string GetName() const override { return "seed.pak"; }
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes.size()); }
    uint32_t GetPosition() override { return GetSize(); }
    void Write(const void* data, uint32_t count) override {
        bytes.append(static_cast<const char*>(data), count);
    }

    std::string bytes;
};

std::string MakePackage(uint8_t version) {
    kol::impl::DataPackageWriter writer(version, 0x5EED, version >= 2 ? 7 : 0);
    const std::string text = "<Level><Field field_width=\"1\" field_height=\"1\"/></Level>";
    writer.AddRecord("xml/level.xml", std::vector<uint8_t>(text.begin(), text.end()), true);
    writer.AddRecord("gfx/raw.bin", std::vector<uint8_t>(300, 0x5A), false);
    writer.AddRecord("empty", {}, true);
    const kol::RefCounterPtr<ByteStream> out = kol::MakeRef<ByteStream>();
    writer.Write(*out);
    return out->bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const kol::fuzz::SeedWriter seeds(argv[1]);
    for (const char* program : kXmlPrograms) {
        for (const char* folder : {"data/GameData/xml", "data/packages/xml", "game/rules/tests/data"}) {
            seeds.CopyFiles(program, folder, ".xml");
        }
        int index = 0;
        for (const char* markup : kMarkup) {
            seeds.Write(program, "markup_" + std::to_string(index++) + ".xml", markup);
        }
    }
    for (uint8_t version : {0, 1, 2}) {
        seeds.Write("kol_core_io_fuzz_DataPackage", "version_" + std::to_string(version) + ".pak",
                    MakePackage(version));
    }
    return 0;
}
