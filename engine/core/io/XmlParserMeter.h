#pragma once

#include <string>

namespace kol::impl {

// What TinyXML would build from a text, measured without building it: how
// deeply it nests elements (its parser recurses once per level, so a hostile
// document could overflow the stack) and how many attributes one element gets
// (each new one is compared with every earlier one).
//
// The meter takes the parser's own steps over the same bytes: the same white
// space (byte order marks included), names, UTF-8 character lengths,
// entities, quotes and markup, and it stops where the parser stops with an
// error, since nothing after that is parsed. Where it cannot tell (a repeated
// attribute name ends the parse), it goes on and counts more, never less.
class XmlParserMeter {
public:
    // Zero bytes the parser's text needs after its end: a UTF-8 lead byte at
    // the end makes it step up to three bytes on, and an unfinished end
    // marker three more, so every byte it may look at must exist and be zero.
    static constexpr size_t kPadding = 8;

    struct Limits {
        int maxDepth = 0;
        int maxAttributes = 0;
    };
    struct Measure {
        // The deepest element, the root counting 1; an empty element counts
        // too, since the parser goes one level deeper to read it.
        int depth = 0;
        // The most attributes of one element.
        int attributes = 0;
    };

    // Turns a document's bytes into the text to give the parser: cut at the
    // first zero byte (the parser would mostly stop there, but it can step
    // over one inside a character or an end marker) and followed by
    // kPadding zero bytes.
    static std::string MakeParserText(std::string bytes);

    // Measures a text made by MakeParserText, stopping once a limit is
    // passed: a measure over a limit means the document is refused, and its
    // value is then no more than the limit plus one.
    static Measure MeasureText(const std::string& parserText, const Limits& limits);
};

}  // namespace kol::impl
