#pragma once

#include <map>
#include <mutex>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/XmlResourceCache.h"

namespace kol {

// The settings documents: "xml/<name>.xml" of the game data, loaded through
// an XML resource cache on first use and kept. A settings path names the
// document by its first component and an element below the document's root
// by the rest.
class SettingsStore : public RefCounter {
public:
    explicit SettingsStore(RefCounterPtr<XmlResourceCache> cache);

    // The document's root element. A missing document throws and is looked
    // for again on the next request; one that does not parse throws the error
    // the XML cache keeps for it, without being read again.
    RefCounterPtr<XmlNode> GetDocument(const std::string& name);
    RefCounterPtr<XmlNode> GetFrameworkDocument();

    // A node of the element at the path alone; raises the XML node error of
    // the document's root when the element is missing.
    RefCounterPtr<SettingsNode> GetNodeRequired(const std::string& path);
    // False when the element is missing or the document does not load (the
    // failure is in the log).
    bool TryGetNode(const std::string& path, RefCounterPtr<SettingsNode>& out);
    // The required node, followed by the element called name below the root
    // of "framework" when there is one: the engine's defaults for the kind,
    // such as "TScreen".
    RefCounterPtr<SettingsNode> GetNodeWithFallback(const std::string& path, const std::string& name);

private:
    RefCounterPtr<XmlNode> GetRequiredElement(const std::string& path);

    const RefCounterPtr<XmlResourceCache> cache_;
    // Guards the map; never held while a document loads.
    std::mutex lock_;
    std::map<std::string, RefCounterPtr<XmlNode>> documents_;
};

}  // namespace kol
