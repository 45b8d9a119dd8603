#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"

namespace kol::testing {

// The window keys of a "framework/GameContext" section, with rules that accept
// every mode of the environment's monitor.
inline std::string WindowAcceptingEveryMode(const std::string& windowKeys) {
    return "<Window>" + windowKeys +
           "<Resolutions><RangeX>800x1280</RangeX><RangeY>600x1024</RangeY></Resolutions></Window>";
}

// The player's "framework" file as the player left it.
inline void WritePlayerFile(const Player& player, const std::string& content) {
    std::filesystem::create_directories(GetPlayerFolderPath(player));
    WriteFileText(GetPlayerDataFilePath("framework", player), content);
}
// The same with the elements below the file's root.
inline void WritePlayerSettings(const Player& player, const std::string& elements) {
    WritePlayerFile(player, "<framework>" + elements + "</framework>");
}
inline bool HasPlayerFile(const Player& player) {
    return std::filesystem::exists(GetPlayerDataFilePath("framework", player));
}
// A key of the player's stored "framework" file.
inline std::string ReadPlayerSetting(const RefCounterPtr<Player>& player, const std::string& key) {
    return FrameworkUserSettings(player).GetDataFile().GetRoot()->GetString(key);
}

inline RefCounterPtr<Player> MakeActivePlayer(const std::string& name) {
    PlayerManager& players = *PlayerManager::GetInstance();
    RefCounterPtr<Player> player = players.CreatePlayer(name);
    players.SetActivePlayer(player);
    return player;
}

inline std::vector<std::string> Messages(const CapturingLogBackend& log, int severity) {
    std::vector<std::string> messages;
    for (const CapturingLogBackend::Entry& entry : log.Entries()) {
        if (entry.severity == severity) {
            messages.push_back(entry.message);
        }
    }
    return messages;
}
inline int Count(const std::vector<std::string>& messages, const std::string& message) {
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

// A context over the display-less environment, released before it. Tests of a
// table make an environment per case instead (one desktop at a time).
class GameContextFixture : public ::testing::Test {
protected:
    void TearDown() override { context_.Reset(); }

    GameContext& MakeContext(TestRenderer renderer = TestRenderer::Recording) {
        context_ = environment_.CreateContext(renderer);
        return *context_;
    }

    // The section "framework/GameContext" and further elements of "framework".
    void WriteSettings(const std::string& gameContext, const std::string& framework = "") const {
        environment_.GetData().WriteFrameworkSettings("<GameContext>" + gameContext + "</GameContext>" +
                                                      framework);
    }

    GameContextTestEnvironment environment_;
    RefCounterPtr<GameContext> context_;
};

}  // namespace kol::testing
