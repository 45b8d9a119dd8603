#pragma once

#include <string>

namespace kol {

// The text of a qualified id "<section>/<id>" in the current language: the
// part before the first '/' names the text table ("Common/Ok" reads "Ok" of
// the table "Common", "project/Screens/Menu/Title" reads "Screens/Menu/Title"
// of the project's table). A missing id gives "?" and the id, as every text
// lookup does.
std::string GetTextByQualifiedId(const std::string& qualifiedId, bool* found = nullptr);

// The qualified id of a text id that the settings at the path name: an id
// starting with "framework/" stands as it is; any other belongs to the
// section of the path's document ("project/Screens/Menu" with "Menu/Title"
// gives "project/Menu/Title").
std::string QualifyTextId(const std::string& settingsPath, const std::string& id);

}  // namespace kol
