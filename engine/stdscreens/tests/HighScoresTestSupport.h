#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"

namespace kol::testing {

// Writes the default player's stored highscores document as plain XML; the
// elements go below its root.
inline void WriteStoredHighScores(const std::string& elements) {
    const Player& player = *PlayerManager::GetInstance()->GetDefaultPlayer();
    std::filesystem::create_directories(GetPlayerFolderPath(player));
    std::ofstream(GetPlayerDataFilePath("HighScores", player))
        << "<HighScores>" << elements << "</HighScores>";
}

// One stored record of the rank: the player and the score texts in column order.
inline std::string StoredRecord(int rank, const std::string& player,
                                std::initializer_list<std::string> scores) {
    std::string record = "<Record" + std::to_string(rank) + "><Player>" + player + "</Player>";
    int column = 1;
    for (const std::string& score : scores) {
        const std::string name = "Score" + std::to_string(column++);
        record += "<" + name + ">" + score + "</" + name + ">";
    }
    return record + "</Record" + std::to_string(rank) + ">";
}

}  // namespace kol::testing
