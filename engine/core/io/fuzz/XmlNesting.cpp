// Compares what the reader's meter says TinyXML will build with what TinyXML
// builds: the meter may count deeper or more attributes than the parser goes
// (where it cannot tell that the parse fails), never less; and where the
// parse succeeds, both agree exactly.
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/io/XmlParserMeter.h"

namespace {

using kol::impl::XmlParserMeter;

// Deep enough to find faults, shallow enough for the parser's recursion.
constexpr XmlParserMeter::Limits kLimits{2000, 300};

int CountAttributes(const TiXmlElement& element) {
    int count = 0;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        ++count;
    }
    return count;
}

// The parsed tree's measure, without recursion.
XmlParserMeter::Measure MeasureTree(const TiXmlDocument& document) {
    XmlParserMeter::Measure measure;
    std::vector<std::pair<const TiXmlNode*, int>> pending = {{&document, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (const TiXmlElement* element = child->ToElement()) {
                measure.depth = std::max(measure.depth, depth + 1);
                measure.attributes = std::max(measure.attributes, CountAttributes(*element));
                pending.emplace_back(element, depth + 1);
            }
        }
    }
    return measure;
}

void Fail(const char* what, int meter, int parser) {
    std::fprintf(stderr, "%s: the meter says %d, the parser built %d\n", what, meter, parser);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text =
        XmlParserMeter::MakeParserText(std::string(reinterpret_cast<const char*>(data), size));
    const XmlParserMeter::Measure meter = XmlParserMeter::MeasureText(text, kLimits);
    if (meter.depth > kLimits.maxDepth || meter.attributes > kLimits.maxAttributes) {
        return 0;
    }
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const XmlParserMeter::Measure tree = MeasureTree(document);
    if (tree.depth > meter.depth || (!document.Error() && tree.depth != meter.depth)) {
        Fail("depth", meter.depth, tree.depth);
    }
    if (tree.attributes > meter.attributes || (!document.Error() && tree.attributes != meter.attributes)) {
        Fail("attributes", meter.attributes, tree.attributes);
    }
    return 0;
}
