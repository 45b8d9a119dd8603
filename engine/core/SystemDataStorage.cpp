#include "engine/core/SystemDataStorage.h"

#include <string>

#include "engine/core/ApplicationDataStorage.h"
#include "engine/core/Exception.h"
#include "engine/core/FileSystem.h"
#include "engine/core/XmlFactory.h"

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

SystemDataStorage::SystemDataStorage() {
    try {
        document_ = XmlFactory::LoadFromFile(GetDocumentPath());
    } catch (const Exception&) {
        document_ = XmlFactory::CreateDocument("system");
    }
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
