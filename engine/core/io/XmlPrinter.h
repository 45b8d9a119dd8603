#pragma once

#include <string>

class TiXmlDocument;

namespace kol::impl {

// Prints a document as TinyXML's printer does in its default layout (four
// spaces a level, a line break after every node, an element whose only child
// is plain text on one line), but so that the reader, which condenses white
// space, gives every text back as it was:
// - a space at either end of a text or beside another space is written as the
//   character reference &#x20;, which the reader keeps (TinyXML's own printer
//   already writes the other white space characters that way);
// - a text of nothing but white space is written as CDATA, since the reader
//   drops such a text however it is written;
// - the declaration's values are encoded as attribute values are (TinyXML
//   writes them as they are, and a quote in one would end it).
class XmlPrinter {
public:
    static std::string Print(const TiXmlDocument& document);
};

}  // namespace kol::impl
