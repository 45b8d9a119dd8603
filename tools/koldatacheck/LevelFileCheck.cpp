/*
 * Checks that every level file the game opens for a given level count is stored under exactly the
 * name the game builds, using FindStoredResource.
 */
#include "tools/koldatacheck/LevelFileCheck.h"

#include <string>

#include "engine/core/base/StringUtils.h"
#include "game/state/GameStateTuning.h"
#include "tools/koldatacheck/StoredResource.h"

namespace kol::impl {

bool CheckLevelFiles(int32_t levelCount, GameDataFailures& failures) {
    // The count is widened to 64 bits so that levelCount + 1 cannot overflow; e.g. a count of 3
    // checks files 1 to 4, a count of 0 checks file 1 only, and a negative count checks none and
    // returns true.
    for (int64_t fileNumber = 1; fileNumber <= static_cast<int64_t>(levelCount) + 1; ++fileNumber) {
        const std::string resource = Ombrion::GetLevelResourceName(static_cast<int32_t>(fileNumber));
        const StoredResource stored = FindStoredResource(resource);
        if (stored.name == StoredName::Missing) {
            failures.push_back({GameDataRule::LevelFileMissing, resource,
                                "\"LevelCount\" " + IntToString(levelCount) + " asks for files 1 to " +
                                    std::to_string(static_cast<int64_t>(levelCount) + 1)});
            // Later files are not checked once one is missing.
            return false;
        }
        if (stored.name == StoredName::CaseDiffers) {
            // A name with different letter case is reported, and the loop goes on to the next
            // file.
            failures.push_back({GameDataRule::LevelFileNameCase, resource, "stored as " + stored.storedAs});
        }
    }
    return true;
}

}  // namespace kol::impl
