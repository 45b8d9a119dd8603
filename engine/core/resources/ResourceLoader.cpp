/*
 * Builds the resource objects lazily in a chain: data root, repository over it, XML cache over the
 * repository, and settings store and text resources over the cache. One recursive mutex guards
 * them, so a getter can call the getters below it while holding the lock. Clearing drops only the
 * loader's references; holders keep theirs. The first settings store triggers platform detection
 * after the lock is released, and the free functions reach everything through the singleton on
 * each call.
 */
#include "engine/core/resources/ResourceLoader.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/resources/LanguageId.h"
#include "engine/core/resources/PlatformSingleton.h"

namespace kol {

ResourceLoader::ResourceLoader() : ResourceLoader(FileSystem::GetInstance()->GetDirectoryFinder()) {}

ResourceLoader::ResourceLoader(DirectoryFinder& finder) : EventSourceT(true), finder_(&finder) {
    GetDebugLog(LogSeverityInfo) << "ResourceLoader created.";
}

ResourceLoader::~ResourceLoader() {
    GetDebugLog(LogSeverityInfo) << "ResourceLoader destroying.";
    // References are dropped from the dependents down to the repository, the reverse of the order
    // they are built in.
    textResources_.Reset();
    settingsStore_.Reset();
    xmlResourceCache_.Reset();
    repository_.Reset();
    GetDebugLog(LogSeverityInfo) << "ResourceLoader destroyed.";
}

void ResourceLoader::SetLanguageId(const std::string& id) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // An unchanged id returns early, so nothing is logged and the text resources are kept.
    if (id == languageId_) {
        return;
    }
    // The empty id is accepted and is passed on to an existing repository unchanged.
    if (!id.empty() && !IsValidLanguageId(id)) {
        ThrowException("Invalid language id \"" + id + "\".");
    }
    languageId_ = id;
    GetDebugLog(LogSeverityInfo) << "ResourceLoader language id changed: " << id;
    // Only the texts depend on the language here; the XML cache and settings store are kept, and
    // the texts are rebuilt by the next GetTextResources.
    textResources_.Reset();
    // Without a repository yet, GetResourceRepository applies the id when it makes one.
    if (repository_) {
        repository_->SetLanguage(id);
    }
}

std::string ResourceLoader::GetLanguageId() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return languageId_;
}

RefCounterPtr<ResourceRepository> ResourceLoader::GetResourceRepository() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (!repository_) {
        // GetDataDirectory takes lock_ again on this thread, which the recursive mutex allows.
        repository_ = MakeRef<ResourceRepository>(GetDataDirectory());
        if (!languageId_.empty()) {
            repository_->SetLanguage(languageId_);
        }
    }
    return repository_;
}

RefCounterPtr<XmlResourceCache> ResourceLoader::GetXmlResourceCache() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (!xmlResourceCache_) {
        // Making the cache may make the repository first.
        xmlResourceCache_ = MakeRef<XmlResourceCache>(GetResourceRepository());
    }
    return xmlResourceCache_;
}

RefCounterPtr<SettingsStore> ResourceLoader::GetSettingsStore() {
    RefCounterPtr<SettingsStore> store;
    // made records whether this call built the store, so detection can run after the lock is
    // released.
    bool made = false;
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        if (!settingsStore_) {
            settingsStore_ = MakeRef<SettingsStore>(GetXmlResourceCache());
            made = true;
        }
        store = settingsStore_;
    }
    // Outside the lock, since the edition may read its own settings through
    // this very store, and the platform singleton takes the framework lock.
    if (made) {
        // Detection runs once per platform singleton, so a store rebuilt after ClearCache does not
        // detect again.
        PlatformSingleton::GetInstance()->DetectFromEditionOnce();
    }
    return store;
}

RefCounterPtr<TextResources> ResourceLoader::GetTextResources() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (!textResources_) {
        // The current language id is passed when the texts are made; SetLanguageId drops them so
        // the next call uses the new id.
        textResources_ = MakeRef<TextResources>(languageId_, GetXmlResourceCache());
    }
    return textResources_;
}

void ResourceLoader::ClearCache() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    GetDebugLog(LogSeverityInfo) << "ResourceLoader cache clearing.";
    textResources_.Reset();
    xmlResourceCache_.Reset();
    settingsStore_.Reset();
    repository_.Reset();
    GetDebugLog(LogSeverityInfo) << "ResourceLoader cache cleared.";
    // Listeners are told while lock_ is still held; because it is recursive, a listener on this
    // thread can call the getters and receives newly made objects.
    Fire(&ResourceLoaderEventSink::OnCacheCleared, *this);
}

std::string ResourceLoader::GetDataDirectory() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // An empty value counts as not yet found, so after SetDataDirectory("") the next call searches
    // again.
    if (dataDirectory_.empty()) {
        dataDirectory_ = impl::FindDataDirectory(*finder_);
    }
    return dataDirectory_;
}

void ResourceLoader::SetDataDirectory(const std::string& dataDirectory) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    dataDirectory_ = dataDirectory;
    // ClearCache takes the recursive lock again; the next repository is built over the new root.
    ClearCache();
}

RefCounterPtr<SettingsNode> GetSettings(const std::string& path) {
    RefCounterPtr<SettingsNode> node;
    // A missing document or element yields a fresh empty node rather than null, so callers can
    // read from the result directly.
    if (ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(path, node)) {
        return node;
    }
    return MakeRef<SettingsNode>();
}

RefCounterPtr<SettingsNode> GetProjectSettings() {
    return GetSettings("project");
}

RefCounterPtr<SettingsNode> GetFrameworkSettings() {
    return GetSettings("framework");
}

std::string GetText(const std::string& id, bool* found) {
    return GetSectionText("framework", id, found);
}

std::string GetProjectText(const std::string& id, bool* found) {
    return GetSectionText("project", id, found);
}

std::string GetSectionText(const std::string& section, const std::string& id, bool* found) {
    return ResourceLoader::GetInstance()->GetTextResources()->GetText(section, id, found);
}

namespace impl {

std::string FindDataDirectory(DirectoryFinder& finder) {
    FileSystem& fileSystem = *FileSystem::GetInstance();
    const std::string folder = finder.GetDefaultDataFolder();
    // With folder "/data" and application "Game", "/data/Game.ResourceLoader.xml" is tried first,
    // then "/data/ResourceLoader.xml".
    std::string configuration = folder + "/" + finder.GetApplicationName() + ".ResourceLoader.xml";
    if (!fileSystem.Exists(configuration)) {
        configuration = folder + "/ResourceLoader.xml";
        if (!fileSystem.Exists(configuration)) {
            return folder;
        }
    }
    try {
        // The text is appended with no separator: "/assets" gives "/data/assets", while "assets"
        // gives "/dataassets". Only Exception-derived failures fall back to the folder.
        return folder + XmlFactory::LoadFromFile(configuration)->GetString("DataDirectory");
    } catch (const Exception&) {
        return folder;
    }
}

}  // namespace impl

}  // namespace kol
