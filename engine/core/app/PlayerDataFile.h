#pragma once

#include <cstdint>
#include <string>

#include "engine/core/app/Player.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/Stream.h"
#include "engine/core/io/XmlNode.h"

namespace kol {

// A player's data: one XML document per file, "<name>.dat" in the player's
// folder. A file is either the plain XML text or, when the player manager's
// compression is on, the header "kolpd", the version byte 1 and the 32-bit
// little-endian length of the text, followed by the text as one zlib stream.
// Both forms are read whatever the setting.

// The user-data folder, "/" and the player's id as GUID text.
std::string GetPlayerFolderPath(const Player& player);
// The player's folder, "/", the name and ".dat". The name is a plain file
// name: one that is empty, ".", ".." or holds a separator is refused.
std::string GetPlayerDataFilePath(const std::string& name, const Player& player);

// Reads the document of the file; throws when it cannot be opened or read.
void LoadPlayerData(const std::string& name, const Player& player, RefCounterPtr<XmlNode>& out);
// Replaces the file through the file system's safe save: a failed save
// throws and leaves the old file whole.
void SavePlayerData(const Player& player, const XmlNode& root, const std::string& name);
// A missing file is no error.
void DeletePlayerDataFile(const Player& player, const std::string& name);
// Moves the file of the from name over the file of the to name; does nothing
// when the from file is missing.
void RenamePlayerDataFile(const Player& player, const std::string& fromName, const std::string& toName);

// Reads the compressed form's header from the stream's position. False when
// the first five bytes are not the magic (the stream then holds plain XML);
// throws for another version and for a length that the rest of the stream
// cannot hold.
bool ReadPlayerDataHeader(InputStream& stream, uint32_t& length);

// One of a player's data documents, loaded when its file exists and otherwise
// made new with a root element named after the file. Save it with
// SavePlayerData.
class PlayerDataFile {
public:
    PlayerDataFile(const RefCounterPtr<Player>& player, const std::string& name);

    const RefCounterPtr<Player>& GetPlayer() const { return player_; }
    const std::string& GetName() const { return name_; }
    const RefCounterPtr<XmlNode>& GetRoot() const { return root_; }

private:
    RefCounterPtr<Player> player_;
    std::string name_;
    RefCounterPtr<XmlNode> root_;
};

}  // namespace kol
