// Reads the input as a text table: the texts of a few languages, looked up
// with every key variant.
#include <string>

#include "engine/core/io/fuzz/FuzzXml.h"
#include "engine/core/resources/TextResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kol::RefCounterPtr<kol::XmlNode> root = kol::fuzz::LoadXml(data, size, "xml/text_project.xml");
    if (!root) {
        return 0;
    }
    for (const char* language : {"EN", "DE", "ALL"}) {
        kol::TextSection texts;
        kol::impl::CollectTexts(*root, language, "", texts);
        for (const auto& entry : texts) {
            for (const std::string& key : kol::impl::MakeTextKeys(entry.first, "_PC", "_Windows")) {
                texts.find(key);
            }
        }
    }
    return 0;
}
