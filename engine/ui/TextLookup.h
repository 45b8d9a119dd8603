#pragma once

#include <string>

namespace kol {

// The text of a qualified id "<section>/<id>" in the current language: the
// part before the first '/' names the text table ("Common/Ok" reads "Ok" of
// the table "Common", "project/Screens/Menu/Title" reads "Screens/Menu/Title"
// of the project's table). A missing id gives "?" and the id, as every text
// lookup does.
std::string GetTextByQualifiedId(const std::string& qualifiedId, bool* found = nullptr);

}  // namespace kol
