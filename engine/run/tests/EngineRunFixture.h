#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Hook.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/run/GameEngine.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"

namespace kol::testing {

// A game whose run is the test's script.
class ScriptedGame : public Game {
public:
    explicit ScriptedGame(std::function<int32_t()> body) : body_(std::move(body)) {}

    void GetAboutText(std::string* caption, std::string* text) override {
        if (caption != nullptr) {
            *caption = "About Blue Lagoon";
        }
        if (text != nullptr) {
            *text = "Blue Lagoon 1.0.22";
        }
    }
    int32_t Run() override { return body_(); }

private:
    std::function<int32_t()> body_;
};

class ScriptedGameFactory : public GameFactory {
public:
    using Body = std::function<int32_t(ScreenManager&)>;

    explicit ScriptedGameFactory(Body body) : body_(std::move(body)) {}

    std::unique_ptr<Game> CreateGame(const RefCounterPtr<ScreenManager>& manager) override {
        ++gamesMade;
        ScreenManager* screens = manager.Get();
        return std::make_unique<ScriptedGame>([this, screens] { return body_(*screens); });
    }

    int gamesMade = 0;

private:
    Body body_;
};

class RecordingErrorBox : public ErrorMessageBox {
public:
    void ShowError(const std::string& /*caption*/, const std::string& message) override {
        messages.push_back(message);
    }

    std::vector<std::string> messages;
};

// The engine's run over a context without a display: the scripted desktop,
// the data of the environment with the company "Acme", the project "Blue
// Lagoon" and the debug log on, and the application data under the test's
// XDG_DATA_HOME.
class EngineRunFixture {
public:
    static constexpr GameVersion kVersion{1, 0, 22};

    EngineRunFixture() { WriteSettings(""); }

    // The framework settings: the company, project and log switch, then the elements.
    void WriteSettings(const std::string& elements) const {
        environment_.GetData().WriteFrameworkSettings(
            "<Company>Acme</Company><Project>Blue Lagoon</Project><DebugLog>true</DebugLog>" + elements);
    }

    int32_t RunGame(ScriptedGameFactory::Body body) {
        ScriptedGameFactory factory(std::move(body));
        return GameEngine::RunGame(factory, kVersion, devices_);
    }
    int32_t RunGame(ScriptedGameFactory& factory) { return GameEngine::RunGame(factory, kVersion, devices_); }

    // The game's folder in the user's application data.
    static std::string GetUserFolder(const std::string& project = "Blue Lagoon") {
        return std::string(std::getenv("XDG_DATA_HOME")) + "/Acme/" + project;
    }
    static std::string GetGuardFile() { return GetUserFolder() + "/ProgramData/RunGuard"; }
    static std::string GetLogFolder(const std::string& which = "Current") {
        return GetUserFolder() + "/ProgramLog/" + which;
    }
    static std::string ReadLog(const std::string& which = "Current") {
        return ReadFileText(GetLogFolder(which) + "/kol1-debug.log");
    }

    const GameContextTestEnvironment& GetEnvironment() const { return environment_; }
    const RefCounterPtr<TestWindow>& GetWindow() const { return devices_.GetWindow(); }
    const RecordingErrorBox& GetErrorBox() const { return errorBox_; }

private:
    GameContextTestEnvironment environment_;
    TestGameContextDevices devices_{TestRenderer::Recording};
    RecordingErrorBox errorBox_;
    ScopedHook<ErrorMessageBox> errorBoxInstallation_{GetErrorMessageBoxHook(), errorBox_};
};

}  // namespace kol::testing
