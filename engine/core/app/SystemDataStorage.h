#pragma once

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"

namespace kol {

// The one machine-wide document, "system.dat" in the application data
// storage's "ProgramData" folder, for settings that belong to the computer
// rather than to a player.
class SystemDataStorage : public FrameworkSingleton {
public:
    static SystemDataStorage* GetInstance() { return GetFrameworkSingleton<SystemDataStorage>(); }

    // Loads the document; a missing file (not read, so nothing is logged) or
    // an unreadable one gives an empty document with the root "system".
    SystemDataStorage();

    // The root node, to read and change values in.
    XmlNode& GetDocument() { return *document_; }
    // Writes the document to its file, creating the folder when missing. A
    // failure is logged and leaves the old file as it was; the result tells
    // whether the document was written.
    bool Save();

private:
    RefCounterPtr<XmlNode> document_;
};

}  // namespace kol
