#pragma once

#include <mutex>
#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/DirectoryFinder.h"
#include "engine/core/resources/ResourceLoaderEventSink.h"
#include "engine/core/resources/ResourceRepository.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/core/resources/TextResources.h"
#include "engine/core/resources/XmlResourceCache.h"

namespace kol {

// The process-wide way to the game data: the data root, the language of
// resources, and the repository, XML cache and settings store over them, each
// made on first use and dropped by ClearCache. Callers hold what they get by
// reference, so a clearing never pulls an object from under a running user.
class ResourceLoader : public FrameworkSingleton, public EventSourceT<ResourceLoaderEventSink> {
public:
    static ResourceLoader* GetInstance() { return GetFrameworkSingleton<ResourceLoader>(); }

    // Finds the data root through the file system's directory finder.
    ResourceLoader();
    // Finds the data root through the given finder, which must outlive the loader.
    explicit ResourceLoader(DirectoryFinder& finder);
    ~ResourceLoader() override;

    // Logs a change, drops the text resources and passes the id to the
    // repository; the same id again does nothing. An id that is neither empty
    // nor a valid language id (IsValidLanguageId) throws.
    void SetLanguageId(const std::string& id);
    std::string GetLanguageId() const;

    RefCounterPtr<ResourceRepository> GetResourceRepository();
    RefCounterPtr<XmlResourceCache> GetXmlResourceCache();
    // The first store made in the process (in the life of the platform
    // singleton) fixes the platform's operating system, form factor and
    // graphics set from the game edition.
    RefCounterPtr<SettingsStore> GetSettingsStore();
    // The texts of the current language, made on first use.
    RefCounterPtr<TextResources> GetTextResources();

    // Drops the text resources, the XML cache, the settings store and the
    // repository (with its mounted packages), then tells every listener. The
    // data root and the language stay.
    void ClearCache();

    // Found on first use and kept; see impl::FindDataDirectory.
    std::string GetDataDirectory();
    // Reads the game data from another root from now on (a tool's or a
    // test's data folder); clears the cache as ClearCache does.
    void SetDataDirectory(const std::string& dataDirectory);

private:
    DirectoryFinder* const finder_;
    mutable std::recursive_mutex lock_;
    std::string dataDirectory_;
    std::string languageId_;
    RefCounterPtr<ResourceRepository> repository_;
    RefCounterPtr<XmlResourceCache> xmlResourceCache_;
    RefCounterPtr<SettingsStore> settingsStore_;
    RefCounterPtr<TextResources> textResources_;
};

// The section at a settings path ("project/Game/JokerCombo": the document,
// then the element path below its root) from the resource loader's settings
// store; an empty node when the document or the element is missing.
RefCounterPtr<SettingsNode> GetSettings(const std::string& path);
// The root sections of the game's document "project" and the engine's
// document "framework".
RefCounterPtr<SettingsNode> GetProjectSettings();
RefCounterPtr<SettingsNode> GetFrameworkSettings();

// The id's text in the current language, from the sections "framework",
// "project" or the named one of the resource loader's text resources, which
// are made on first use. The found flag, when given, tells whether any
// variant of the id was there.
std::string GetText(const std::string& id, bool* found = nullptr);
std::string GetProjectText(const std::string& id, bool* found = nullptr);
std::string GetSectionText(const std::string& section, const std::string& id, bool* found = nullptr);

namespace impl {

// The data root: the default data folder directly followed by the text of
// "DataDirectory" in the folder's "<application name>.ResourceLoader.xml",
// else in its "ResourceLoader.xml"; the folder itself without either file or
// when the file does not load.
std::string FindDataDirectory(DirectoryFinder& finder);

}  // namespace impl

}  // namespace kol
