/*
 * Finds and opens resources below one data root, first as plain files under "GameData", then as
 * records of a package mounted on first use, then through the edition's extension packages. Until
 * SetLanguage stores wildcard information, locators are opened as named and extension packages are
 * not searched; afterwards every locator is rewritten once and the rewritten one goes to each
 * stage. The wildcard information and the mounted packages are shared between callers and read or
 * changed only under lock_. Mounted packages stay in the map under their lower-case name. The data
 * version is worked out once from version files or package headers.
 */
#include "engine/core/resources/ResourceRepository.h"

#include <algorithm>
#include <climits>

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/RandomAccessStreamSentry.h"
#include "engine/core/resources/DataPathLookup.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceEditionInfo.h"

namespace kol {

namespace {

constexpr const char* kGameDataFolder = "GameData";
constexpr const char* kVersionFileName = "res_version.txt";
// A version file holds one number; reading more of it would only let a broken
// file take memory.
constexpr uint32_t kVersionFileReadLimit = 4096;

// A package name that stays a single file name in the data root.
bool IsPlainName(const std::string& name) {
    // Rejects separators and "." or "..", so a name such as "../x" cannot reach outside the data
    // root.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool IsFile(const std::string& path) {
    FileSystem& fileSystem = *FileSystem::GetInstance();
    // An empty path, which the lookups below return when nothing matches, is refused before the
    // file system is asked.
    return !path.empty() && fileSystem.Exists(path) && !fileSystem.IsDirectory(path);
}

// The number at the start of a version file; false when the file is missing
// or does not start with one.
bool ReadVersionFile(const std::string& path, int& version) {
    if (!IsFile(path)) {
        return false;
    }
    RefCounterPtr<InputStream> file = FileSystem::GetInstance()->OpenInputStream(path);
    std::string text;
    // A 10-byte file reads 10 bytes; a 1 MB file reads only its first 4096.
    ReadStreamToString(text, *file, std::min(file->GetSize(), kVersionFileReadLimit));
    return StringToInt(text, version);
}

int ReadPackageVersion(const std::string& path) {
    RefCounterPtr<InputStream> file = FileSystem::GetInstance()->OpenInputStream(path);
    uint32_t resourceVersion = 0;
    uint32_t parameter = 0;
    impl::ReadDataPackageHeader(*file, resourceVersion, parameter);
    // A header version above INT_MAX, such as 3000000000, yields INT_MAX instead of a negative
    // number after the cast.
    return static_cast<int>(std::min<uint32_t>(resourceVersion, INT_MAX));
}

// Raises the version package by package, so that a package that cannot be
// read leaves the largest version found before it.
void RaiseToLargestPackageVersion(const std::string& dataRoot, int& version) {
    RefCounterPtr<DirectoryEnumerator> entries = FileSystem::GetInstance()->OpenDirectoryEnumerator(dataRoot);
    RefCounterPtr<DirectoryEntry> entry;
    while (entries->Next(entry)) {
        std::string extension;
        SplitFileExtension(entry->GetName(), &extension, nullptr);
        // The extension is compared in lower case, so "DATA.PAK" counts; a folder named "x.pak"
        // does not.
        if (!entry->IsDirectory() && ToLowerUtf8(extension) == "pak") {
            version = std::max(version, ReadPackageVersion(entry->GetPath()));
        }
    }
}

}  // namespace

ResourceRepository::ResourceRepository(std::string dataRoot) : dataRoot_(std::move(dataRoot)) {}

void ResourceRepository::SetLanguage(const std::string& id) {
    // The information is built before the lock is taken; the lock covers only the pointer swap,
    // and callers still holding the old information keep it alive.
    auto wildcardInfo = std::make_shared<const ResourceWildcardInfo>(
        id, PlatformSingleton::GetCurrentOperatingSystem(), PlatformSingleton::GetCurrentFormFactor());
    std::lock_guard<std::recursive_mutex> lock(lock_);
    wildcardInfo_ = std::move(wildcardInfo);
}

std::shared_ptr<const ResourceWildcardInfo> ResourceRepository::GetWildcardInfo() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // Returns a copy of the pointer, so a caller keeps a consistent snapshot even if SetLanguage
    // replaces it meanwhile.
    return wildcardInfo_;
}

ResourceLocator ResourceRepository::GetOpenedLocator(const ResourceLocator& locator) const {
    const std::shared_ptr<const ResourceWildcardInfo> wildcardInfo = GetWildcardInfo();
    if (!wildcardInfo) {
        return locator;
    }
    return ResourceLocator::ApplyGraphicsSet(
        locator, PlatformSingleton::GetInstance()->GetCurrentGraphicsSet(), *wildcardInfo);
}

bool ResourceRepository::TryOpenResource(const ResourceLocator& locator, RefCounterPtr<InputStream>& out) {
    if (!GetWildcardInfo()) {
        return TryOpenPlainFile(locator, out) || TryOpenFromPackage(locator, out);
    }
    // With the set's source "hd", "gfx/a.png" is looked up as "gfx/hd/a.png" at every stage.
    const ResourceLocator rewritten = GetOpenedLocator(locator);
    return TryOpenPlainFile(rewritten, out) || TryOpenFromPackage(rewritten, out) ||
           TryOpenFromExtensionPackages(rewritten, out);
}

bool ResourceRepository::ResourceExists(const ResourceLocator& locator) {
    try {
        RefCounterPtr<InputStream> stream;
        return TryOpenResource(locator, stream);
    } catch (const Exception&) {
        return false;
    }
}

bool ResourceRepository::TryOpenRandomAccessResource(const ResourceLocator& locator,
                                                     RefCounterPtr<InputRandomAccessStream>& out) {
    RefCounterPtr<InputStream> stream;
    if (!TryOpenResource(locator, stream)) {
        return false;
    }
    out = InputStream::GetRandomAccessStream(stream);
    return true;
}

std::string ResourceRepository::GetGameDataFolder() const {
    return dataRoot_ + "/" + kGameDataFolder;
}

bool ResourceRepository::DataFileExists(const std::string& name) const {
    return !impl::FindDataPath(dataRoot_, std::string(kGameDataFolder) + "/" + name).empty();
}

bool ResourceRepository::PackageExists(const std::string& name) {
    if (!IsPlainName(name)) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // An already mounted package answers without touching the disk; otherwise its file is only
    // looked up, not mounted.
    return packages_.contains(ToLowerUtf8(name)) || !impl::FindDataPackageFile(dataRoot_, name).empty();
}

int ResourceRepository::GetResourceVersion() const {
    // A function-local static is initialised once per process, so the data root of the first
    // repository asked decides the value for all.
    static const int version = impl::ComputeResourceVersion(dataRoot_);
    return version;
}

std::string ResourceRepository::FindPlainFile(const std::string& path) const {
    const std::string relativePath = std::string(kGameDataFolder) + "/" + path;
    if (HasFileExtension(path)) {
        return impl::FindDataPath(dataRoot_, relativePath);
    }
    // A name without extension stands for the first file named like it with
    // any extension.
    std::string name;
    std::string folder;
    // "GameData/xml/project" splits into the name "project" and the folder "GameData/xml".
    SplitPathAtLastSeparator(relativePath, &name, &folder);
    const std::string folderPath = impl::FindDataPath(dataRoot_, folder);
    if (folderPath.empty()) {
        return "";
    }
    const std::string extension =
        FileSystem::GetInstance()->FindExtension(folderPath + "/" + name, true, false);
    // When the folder holds "project.xml", "xml/project" resolves to "GameData/xml/project.xml";
    // when no extension is found, the bare path is tried.
    return impl::FindDataPath(dataRoot_, extension.empty() ? relativePath : relativePath + "." + extension);
}

bool ResourceRepository::TryOpenPlainFile(const ResourceLocator& locator,
                                          RefCounterPtr<InputStream>& out) const {
    // An absolute locator is opened as given; a relative one is resolved below "GameData".
    const std::string path = locator.IsAbsolute() ? locator.GetPath() : FindPlainFile(locator.GetPath());
    if (!IsFile(path)) {
        return false;
    }
    RefCounterPtr<InputStream> file = FileSystem::GetInstance()->OpenInputStream(path);
    impl::RandomAccessStreamSentry::MakeResourceStream(out, InputStream::GetRandomAccessStream(file).Get(),
                                                       path);
    return true;
}

bool ResourceRepository::TryOpenFromPackage(const ResourceLocator& locator, RefCounterPtr<InputStream>& out) {
    const std::string packageName = locator.GetPackageName();
    if (packageName.empty()) {
        return false;
    }
    const std::string key = ToLowerUtf8(packageName);
    // Held across mounting and opening, so two callers cannot mount the same package twice.
    std::lock_guard<std::recursive_mutex> lock(lock_);
    auto mounted = packages_.find(key);
    if (mounted == packages_.end()) {
        const std::string packageFile = impl::FindDataPackageFile(dataRoot_, packageName);
        if (packageFile.empty()) {
            return false;
        }
        // The reader is kept for all later lookups of that package.
        mounted =
            packages_.emplace(key, MountedPackage{packageName, MakeRef<impl::DataPackageReader>(packageFile)})
                .first;
    }
    return mounted->second.reader->OpenRecord(locator.GetRecordName(), out);
}

bool ResourceRepository::TryOpenFromExtensionPackages(const ResourceLocator& locator,
                                                      RefCounterPtr<InputStream>& out) {
    // An absolute locator names no package, so the extension packages are skipped.
    if (locator.IsAbsolute()) {
        return false;
    }
    for (const std::string& name : GetResourceEditionInfo().GetExtensionPackages()) {
        // For the extension package "ext", "gfx/hd/a.png" becomes "ext/gfx/hd/a.png": record
        // "gfx/hd/a.png" of package "ext", or the plain file "GameData/ext/gfx/hd/a.png".
        const ResourceLocator extension(name + "/" + locator.GetPath());
        // Packages are tried in the edition's order, and the first hit ends the search.
        if (TryOpenFromPackage(extension, out) || TryOpenPlainFile(extension, out)) {
            return true;
        }
    }
    return false;
}

namespace impl {

int ComputeResourceVersion(const std::string& dataRoot) {
    int version = 0;
    try {
        // The root's version file is read only when the one under "GameData" is missing or does
        // not start with a number.
        if (ReadVersionFile(FindDataPath(dataRoot, std::string(kGameDataFolder) + "/" + kVersionFileName),
                            version) ||
            ReadVersionFile(FindDataPath(dataRoot, kVersionFileName), version)) {
            return version;
        }
        RaiseToLargestPackageVersion(dataRoot, version);
    } catch (const Exception&) {
        // The value found so far stands.
    }
    return version;
}

}  // namespace impl

}  // namespace kol
