#pragma once

#include <map>
#include <mutex>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/core/resources/ResourceRepository.h"

namespace kol {

// Parses each XML resource once and hands its root node to every later
// request. Documents are kept by the locator as the caller wrote it (before
// wildcard expansion), compared by its lower-case key, until the cache goes.
// So is the error of a document that does not parse: every later request
// gets the same error without parsing again or logging it again.
class XmlResourceCache : public RefCounter {
public:
    explicit XmlResourceCache(RefCounterPtr<ResourceRepository> repository);

    // False when the repository does not find the resource; a document that
    // does not parse throws its error. Without store the document (or its
    // error) is for this caller alone.
    bool TryLoadDocument(const ResourceLocator& locator, RefCounterPtr<XmlNode>& out, bool store = true);
    // Throws "Resource is not found or invalid "<path>"." for a missing resource.
    RefCounterPtr<XmlNode> LoadDocument(const ResourceLocator& locator, bool store = true);
    // The element at a "/"-separated path whose first component is the root
    // element's name; an empty first component gives the root itself. Throws
    // "Cannot find XML node "<path>" in XML resource "<locator>"." when
    // there is none.
    RefCounterPtr<XmlNode> GetNode(const ResourceLocator& locator, const std::string& nodePath);

private:
    const RefCounterPtr<ResourceRepository> repository_;
    // Looks the locator up among the kept documents and errors; throws a kept error.
    bool FindKept(const ResourceLocator& locator, RefCounterPtr<XmlNode>& out);

    // Guards the maps.
    std::mutex lock_;
    std::map<ResourceLocator, RefCounterPtr<XmlNode>> documents_;
    std::map<ResourceLocator, Exception> failures_;
};

}  // namespace kol
