#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/Stream.h"
#include "engine/core/io/XmlNode.h"

namespace kol {

// Creates, loads and saves XML documents through the engine's streams. The
// node it returns is the document's root element and owns the document.
class XmlFactory {
public:
    // A document of the declaration <?xml version="1.0" encoding="utf-8" ?>
    // and one empty root element of the given name.
    static RefCounterPtr<XmlNode> CreateDocument(const std::string& rootName);

    // Parses the file at the path as UTF-8.
    static RefCounterPtr<XmlNode> LoadFromFile(const std::string& path);
    // Reads the whole stream (its size) and parses it as UTF-8; the document is
    // named after the stream. Throws for a parse error, for bytes that are not
    // UTF-8 and for a document without a root element.
    static RefCounterPtr<XmlNode> LoadFromStream(InputStream& stream);

    // Prints the whole document, declaration included, in TinyXML's default
    // layout, written so that loading it gives every text back as it was,
    // spaces included. Only a node that owns its document is accepted.
    static void SaveToStream(const XmlNode& root, OutputStream& stream);
    // Replaces the file at the path with the printed document through the
    // file system's safe save: a failure leaves the old file as it was.
    static void SaveToFile(const XmlNode& root, const std::string& path);
};

}  // namespace kol
