/*
 * Loads XML documents from a resource repository and keeps, per locator, either the parsed root or
 * the parse exception. TryLoadDocument first checks FindKept under the mutex, then opens and
 * parses without the lock, and records the result or failure only when store is set. LoadDocument
 * turns a not-found result into an exception. GetNode always stores the document, then resolves an
 * element path below its root.
 */
#include "engine/core/resources/XmlResourceCache.h"

#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/io/XmlFactory.h"

namespace kol {

namespace {

// An empty head returns the root and ignores any tail. Otherwise the head must equal the root's
// name: "project/Screens/Main" on root "project" looks up "Screens/Main".
bool FindNode(const RefCounterPtr<XmlNode>& root, const std::string& nodePath, RefCounterPtr<XmlNode>& out) {
    const std::string head = GetPathHead(nodePath);
    if (head.empty()) {
        out = root;
        return true;
    }
    return head == root->GetName() && root->FindChild(GetPathTail(nodePath), out);
}

}  // namespace

XmlResourceCache::XmlResourceCache(RefCounterPtr<ResourceRepository> repository)
    : repository_(std::move(repository)) {}

bool XmlResourceCache::FindKept(const ResourceLocator& locator, RefCounterPtr<XmlNode>& out) {
    std::lock_guard<std::mutex> lock(lock_);
    const auto cached = documents_.find(locator);
    if (cached != documents_.end()) {
        out = cached->second;
        return true;
    }
    const auto failed = failures_.find(locator);
    if (failed != failures_.end()) {
        // A copy: the error was logged once, when the document failed to parse.
        throw failed->second;
    }
    return false;
}

bool XmlResourceCache::TryLoadDocument(const ResourceLocator& locator, RefCounterPtr<XmlNode>& out,
                                       bool store) {
    if (FindKept(locator, out)) {
        return true;
    }
    // Opened and parsed outside the lock, which is never held while other
    // services are called.
    RefCounterPtr<InputStream> stream;
    if (!repository_->TryOpenResource(locator, stream)) {
        // A missing resource is not recorded, so it is looked for again on every request.
        return false;
    }
    RefCounterPtr<XmlNode> root;
    try {
        root = XmlFactory::LoadFromStream(*stream);
    } catch (const Exception& error) {
        if (store) {
            std::lock_guard<std::mutex> lock(lock_);
            // emplace keeps the first error when two threads fail on the same locator.
            failures_.emplace(locator, error);
        }
        // The caller gets the original exception; later callers get the kept copy from FindKept.
        throw;
    }
    if (store) {
        // Two threads that parsed the same document both get the one kept.
        std::lock_guard<std::mutex> lock(lock_);
        root = documents_.emplace(locator, root).first->second;
    }
    out = std::move(root);
    return true;
}

RefCounterPtr<XmlNode> XmlResourceCache::LoadDocument(const ResourceLocator& locator, bool store) {
    RefCounterPtr<XmlNode> root;
    if (!TryLoadDocument(locator, root, store)) {
        // Reached only when the repository did not find the resource; parse failures have already
        // thrown.
        ThrowResourceNotFound(locator.GetPath());
    }
    return root;
}

RefCounterPtr<XmlNode> XmlResourceCache::GetNode(const ResourceLocator& locator,
                                                 const std::string& nodePath) {
    const RefCounterPtr<XmlNode> root = LoadDocument(locator, true);
    RefCounterPtr<XmlNode> node;
    if (!FindNode(root, nodePath, node)) {
        std::ostringstream message;
        message << "Cannot find XML node"
                << " \"" << nodePath << "\""
                << " in XML resource \"" << locator.GetPath() << "\".";
        ThrowException(message);
    }
    return node;
}

}  // namespace kol
