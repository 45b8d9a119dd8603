/*
 * Resolves settings paths into XML elements of documents loaded through the XML resource cache,
 * and wraps them as settings nodes. GetDocument keeps each loaded root by name in a map whose
 * mutex is released while the cache loads, so two threads may both load the same name on first
 * use. The path's first component picks the document and the rest the element. GetRequiredElement,
 * TryGetNode and GetNodeWithFallback all resolve their path this way through GetDocument.
 */
#include "engine/core/resources/SettingsStore.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"

namespace kol {

namespace {

constexpr const char* kFrameworkDocument = "framework";

}  // namespace

SettingsStore::SettingsStore(RefCounterPtr<XmlResourceCache> cache) : cache_(std::move(cache)) {}

RefCounterPtr<XmlNode> SettingsStore::GetDocument(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        const auto loaded = documents_.find(name);
        if (loaded != documents_.end()) {
            return loaded->second;
        }
    }
    // A throw here leaves the map unchanged, so the name is asked of the cache again on the next
    // request.
    const RefCounterPtr<XmlNode> root = cache_->LoadDocument(ResourceLocator("xml/" + name + ".xml"));
    std::lock_guard<std::mutex> lock(lock_);
    // emplace does not overwrite: when another thread stored the name first, its root is returned
    // and this one is dropped.
    return documents_.emplace(name, root).first->second;
}

RefCounterPtr<XmlNode> SettingsStore::GetFrameworkDocument() {
    return GetDocument(kFrameworkDocument);
}

RefCounterPtr<XmlNode> SettingsStore::GetRequiredElement(const std::string& path) {
    const RefCounterPtr<XmlNode> root = GetDocument(GetPathHead(path));
    RefCounterPtr<XmlNode> element;
    // For "project/Screens/Main", the head "project" picks the document and "Screens/Main" is
    // looked up below its root.
    if (!root->FindChild(GetPathTail(path), element)) {
        RaiseXmlNodeError(*root, GetPathTail(path));
    }
    return element;
}

RefCounterPtr<SettingsNode> SettingsStore::GetNodeRequired(const std::string& path) {
    return RefCounterPtr<SettingsNode>(new SettingsNode({GetRequiredElement(path)}, nullptr));
}

bool SettingsStore::TryGetNode(const std::string& path, RefCounterPtr<SettingsNode>& out) {
    RefCounterPtr<XmlNode> root;
    try {
        root = GetDocument(GetPathHead(path));
    } catch (const Exception&) {
        return false;
    }
    RefCounterPtr<XmlNode> element;
    if (!root->FindChild(GetPathTail(path), element)) {
        return false;
    }
    out = RefCounterPtr<SettingsNode>(new SettingsNode({element}, nullptr));
    return true;
}

RefCounterPtr<SettingsNode> SettingsStore::GetNodeWithFallback(const std::string& path,
                                                               const std::string& name) {
    // The required element stays first. A missing fallback only leaves the list with one element,
    // while a missing required element throws.
    std::vector<RefCounterPtr<XmlNode>> nodes = {GetRequiredElement(path)};
    RefCounterPtr<XmlNode> fallback;
    if (GetFrameworkDocument()->FindChild(name, fallback)) {
        nodes.push_back(fallback);
    }
    return MakeRef<SettingsNode>(std::move(nodes), nullptr);
}

}  // namespace kol
