#pragma once

#include <string>

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// How the stored copy that the engine opens for a resource name is named.
enum class StoredName {
    // The engine opens a copy of exactly that name.
    Exact,
    // The engine opens a copy whose name differs in letter case only: a file
    // system that tells letter case apart would not find it by that name.
    CaseDiffers,
    // Nothing is stored under the name in any letter case, or it cannot be
    // opened.
    Missing,
};

struct StoredResource {
    StoredName name = StoredName::Missing;
    // Where the copy the engine opens lies, below the data root: a plain file
    // ("GameData/xml/levels/level_002.xml") or a package's record
    // ("xml.pak: levels/LEVEL_002.xml"); empty when missing.
    std::string storedAs;
};

// Opens the resource through the resource loader as the engine does (the
// language's wildcards and the graphics set applied, a plain file below
// "GameData" before a record of the folder's package, a name without
// extension standing for the first file with any extension) and compares the
// name of the copy opened with the name asked for, letter by letter.
StoredResource FindStoredResource(const std::string& name);

// True when the resource is stored under exactly that name. Otherwise one
// failure: the missing rule with the detail for a resource stored nowhere,
// and ResourceNameCase ("stored as ...") for one stored under a name of
// another letter case.
bool CheckStoredResource(const std::string& name, GameDataRule missingRule, const std::string& where,
                         const std::string& missingDetail, GameDataFailures& failures);

}  // namespace kol::impl
