#include "tests/integration/GameProgram.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "host/win/testing/XwdImage.h"

namespace Ombrion::testing {

namespace {

namespace fs = std::filesystem;

// A hard link where the file system allows one: the sanitized executable is large.
void LinkOrCopy(const fs::path& from, const fs::path& to) {
    std::error_code linkError;
    fs::create_hard_link(from, to, linkError);
    if (linkError) {
        fs::copy_file(from, to);
    }
}

void SelectRenderer(const fs::path& dataRoot, Renderer renderer) {
    const fs::path settings = dataRoot / "GameData/xml/framework.xml";
    std::string text = kol::testing::ReadFileText(settings);
    const std::string shipped = "<UseGL>true</UseGL>";
    const size_t at = text.find(shipped);
    if (at == std::string::npos) {
        throw std::runtime_error("The shipped engine settings no longer say " + shipped);
    }
    if (renderer == Renderer::Software) {
        text.replace(at, shipped.size(), "<UseGL>false</UseGL>");
    }
    fs::remove(settings);  // the copy may share the build's file through a link
    kol::testing::WriteFileText(settings, text);
}

// Whether the pictures are of one size and differ within the tolerance.
bool PicturesMatch(const kol::testing::Picture& picture, const kol::testing::Picture& expected,
                   const kol::testing::PictureTolerance& tolerance) {
    if (picture.width != expected.width || picture.height != expected.height || picture.pixels.empty()) {
        return false;
    }
    int differing = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (kol::testing::ChannelDistance(picture.At(x, y), expected.At(x, y)) >
                tolerance.channelDistance) {
                ++differing;
            }
        }
    }
    return differing <= tolerance.differingPixels;
}

}  // namespace

GameInstallation::GameInstallation(Renderer renderer) {
    const fs::path built(OMBRION_PROGRAM);
    const fs::path game = folder_.Path() / "game";
    fs::create_directories(game);
    LinkOrCopy(built, game / "ombrion");
    fs::copy_file(built.parent_path() / "ResourceLoader.xml", game / "ResourceLoader.xml");
    fs::copy(built.parent_path() / "data", game / "data", fs::copy_options::recursive);
    SelectRenderer(game / "data", renderer);

    const fs::path home = folder_.Path() / "home";
    const fs::path runtime = folder_.Path() / "run";
    fs::create_directories(home);
    fs::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    environment_.Set("HOME", home.c_str());
    environment_.Set("XDG_DATA_HOME", nullptr);
    environment_.Set("XDG_RUNTIME_DIR", runtime.c_str());
}

std::string GameInstallation::GetProgramPath() const {
    return (folder_.Path() / "game/ombrion").string();
}

std::string GameInstallation::GetUserFolder() const {
    return (folder_.Path() / "home/.local/share/Ombrion Studio/Ombrion").string();
}

std::string GameInstallation::ReadLog() const {
    return kol::testing::ReadFileText(GetUserFolder() + "/ProgramLog/Current/kol1-debug.log");
}

GameProcess::GameProcess(const std::string& program) {
    pid_ = fork();
    if (pid_ == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

GameProcess::~GameProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> GameProcess::WaitForExit(std::chrono::seconds timeout) {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    int status = 0;
    const bool ended = WaitUntil(timeout, [&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) {
        return std::nullopt;
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void GameProcess::Signal(int signal) const {
    if (pid_ > 0) {
        kill(pid_, signal);
    }
}

GameWindow::GameWindow() {
    std::string found;
    if (kol::testing::RunProgram({"timeout", "30", "xdotool", "search", "--sync", "--name", "^Ombrion$"},
                                 &found) == 0) {
        id_ = found.substr(0, found.find('\n'));
    }
}

kol::testing::Picture GameWindow::Capture() const {
    const std::optional<host::win::testing::XwdImage> image =
        host::win::testing::XwdImage::CaptureWindow(id_);
    if (id_.empty() || !image) {
        return {};
    }
    kol::testing::Picture picture;
    picture.width = image->Width();
    picture.height = image->Height();
    picture.channels = 3;
    picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
    uint8_t* out = picture.pixels.data();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x, out += 3) {
            const uint32_t colour = image->Pixel(x, y);
            out[0] = static_cast<uint8_t>(colour >> 16);
            out[1] = static_cast<uint8_t>(colour >> 8);
            out[2] = static_cast<uint8_t>(colour);
        }
    }
    return picture;
}

kol::testing::Picture GameWindow::CaptureSettled() const {
    kol::testing::Picture previous = Capture();
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        kol::testing::Picture current = Capture();
        if (current.pixels == previous.pixels) {
            return current;
        }
        previous = std::move(current);
    }
    return previous;
}

kol::testing::Picture GameWindow::WaitForPicture(const kol::testing::Picture& expected,
                                                 const kol::testing::PictureTolerance& tolerance,
                                                 std::chrono::seconds timeout) const {
    kol::testing::Picture last;
    WaitUntil(timeout, [&] {
        last = Capture();
        return PicturesMatch(last, expected, tolerance);
    });
    return last;
}

void GameWindow::ClickAndWaitForChange(int x, int y) const {
    Focus();
    MovePointer(x, y);
    // The picture with the pointer over the point, hover effects drawn.
    const kol::testing::Picture before = CaptureSettled();
    kol::testing::RunProgram({"timeout", "20", "xdotool", "click", "1"});
    WaitUntil(std::chrono::seconds(20), [&] { return Capture().pixels != before.pixels; });
}

void GameWindow::Focus() const {
    kol::testing::RunProgram({"timeout", "20", "xdotool", "windowfocus", "--sync", id_});
}

void GameWindow::MovePointer(int x, int y) const {
    // Without --sync: that waits for a move, and none comes when the pointer is already there.
    kol::testing::RunProgram(
        {"timeout", "20", "xdotool", "mousemove", "--window", id_, std::to_string(x), std::to_string(y)});
}

void GameWindow::Click(int x, int y) const {
    Focus();
    MovePointer(x, y);
    // The game sees the pointer arrive before the press, as a player's hand would give it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kol::testing::RunProgram({"timeout", "20", "xdotool", "click", "1"});
}

void GameWindow::Drag(int fromX, int fromY, int toX, int toY) const {
    Focus();
    MovePointer(fromX, fromY);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kol::testing::RunProgram({"timeout", "20", "xdotool", "mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MovePointer(toX, toY);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kol::testing::RunProgram({"timeout", "20", "xdotool", "mouseup", "1"});
}

void GameWindow::Type(const std::string& text) const {
    Focus();
    kol::testing::RunProgram({"timeout", "20", "xdotool", "type", "--delay", "60", text});
}

void GameWindow::PressKey(const std::string& key, int times) const {
    Focus();
    kol::testing::RunProgram(
        {"timeout", "20", "xdotool", "key", "--delay", "60", "--repeat", std::to_string(times), key});
}

int GameWindow::CountGameWindows() {
    std::string found;
    kol::testing::RunProgram({"timeout", "20", "xdotool", "search", "--name", "^Ombrion$"}, &found);
    int count = 0;
    for (const char character : found) {
        count += character == '\n' ? 1 : 0;
    }
    return count;
}

void StartToMenu(const GameInstallation& installation, const GameProcess& game, GameWindow& window) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(game.IsRunning());
    ASSERT_TRUE(WaitUntil(60s, [&] { return installation.LogHas("Showing the intro."); }));
    window = GameWindow();
    ASSERT_TRUE(window.IsFound());
    window.ParkPointer();
    ASSERT_TRUE(WaitUntil(60s, [&] {
        if (installation.LogHas("Showing the menu.")) {
            return true;
        }
        window.PressKey("Escape");
        std::this_thread::sleep_for(500ms);
        return false;
    }));
}

std::string GetReferencePath(const std::string& name) {
    return std::string(KOL_TEST_DATA_DIR) + "/" + name;
}

}  // namespace Ombrion::testing
