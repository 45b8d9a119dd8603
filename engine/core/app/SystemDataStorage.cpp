#include "engine/core/app/SystemDataStorage.h"

#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/XmlFactory.h"

namespace kol {

namespace {

// The folder is taken at the moment of use, so after the storage has moved
// it lies under the new location.
std::string GetProgramDataFolder() {
    return ApplicationDataStorage::GetInstance()->GetFilePath("ProgramData");
}

std::string GetDocumentPath() {
    return GetProgramDataFolder() + "/system.dat";
}

}  // namespace

// Until something is saved there is no file: reading it would log an error
// for nothing.
SystemDataStorage::SystemDataStorage() {
    const std::string path = GetDocumentPath();
    if (FileSystem::GetInstance()->Exists(path)) {
        try {
            document_ = XmlFactory::LoadFromFile(path);
            return;
        } catch (const Exception&) {
        }
    }
    document_ = XmlFactory::CreateDocument("system");
}

bool SystemDataStorage::Save() {
    // Every engine exception has logged itself when it was made.
    try {
        FileSystem::GetInstance()->CreateDirectories(GetProgramDataFolder());
        XmlFactory::SaveToFile(*document_, GetDocumentPath());
    } catch (const Exception&) {
        return false;
    }
    return true;
}

}  // namespace kol
