#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/DataPackageReader.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/ImageResourceSource.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/core/resources/ResourceWildcardInfo.h"

namespace kol {

// Opens the resources below one data root. A resource is looked for as a
// plain file in the folder "GameData" of the root, then as a record of the
// package named after its first folder ("<root>/<folder>.pak"), then in the
// game edition's extension packages and their plain folders. Names ignore
// letter case: an exact match first, then one that differs in case only.
class ResourceRepository : public RefCounter, public ImageResourceSource {
public:
    explicit ResourceRepository(std::string dataRoot);

    // Until a language is given, resources open as named: without wildcard
    // expansion and without the graphics set's folder. The wildcard
    // information made here keeps the language and the platform's current
    // operating system and form factor.
    void SetLanguage(const std::string& id);

    // False, and nothing thrown, when the resource is nowhere. Failures to
    // open a resource that is there are thrown.
    bool TryOpenResource(const ResourceLocator& locator, RefCounterPtr<InputStream>& out) override;
    // The locator as TryOpenResource looks it up: once a language is given,
    // with its wildcards expanded and the graphics set applied; as named
    // before.
    ResourceLocator GetOpenedLocator(const ResourceLocator& locator) const;
    // Whether the resource opens; an exception while opening counts as no.
    bool ResourceExists(const ResourceLocator& locator);
    // False when the resource is nowhere; throws when it is there but cannot
    // be read with random access.
    bool TryOpenRandomAccessResource(const ResourceLocator& locator,
                                     RefCounterPtr<InputRandomAccessStream>& out);

    const std::string& GetDataRoot() const { return dataRoot_; }
    // The data root followed by "/GameData".
    std::string GetGameDataFolder() const;
    // Whether the plain data folder holds a file or folder of that name.
    bool DataFileExists(const std::string& name) const;
    // Whether a package of that name is mounted or its file is in the data root.
    bool PackageExists(const std::string& name);

    // The version of the installed data, computed the first time any
    // repository of the process is asked (see impl::ComputeResourceVersion).
    int GetResourceVersion() const;

private:
    struct MountedPackage {
        std::string name;
        RefCounterPtr<impl::DataPackageReader> reader;
    };

    std::shared_ptr<const ResourceWildcardInfo> GetWildcardInfo() const;
    bool TryOpenPlainFile(const ResourceLocator& locator, RefCounterPtr<InputStream>& out) const;
    bool TryOpenFromPackage(const ResourceLocator& locator, RefCounterPtr<InputStream>& out);
    bool TryOpenFromExtensionPackages(const ResourceLocator& locator, RefCounterPtr<InputStream>& out);
    std::string FindPlainFile(const std::string& path) const;

    const std::string dataRoot_;
    // Guards everything below; taken before a package's own lock.
    mutable std::recursive_mutex lock_;
    std::shared_ptr<const ResourceWildcardInfo> wildcardInfo_;
    // By the package's lower-case name.
    std::map<std::string, MountedPackage> packages_;
};

namespace impl {

// The version of the data below a root: the integer at the start of
// "GameData/res_version.txt", else of "res_version.txt" in the root, else the
// largest resource version in the headers of the root's ".pak" files; 0 when
// there is none. A folder or package that cannot be read ends the search with
// the value found so far.
int ComputeResourceVersion(const std::string& dataRoot);

}  // namespace impl

}  // namespace kol
