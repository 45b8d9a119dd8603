#include "tests/integration/GameProgram.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/core/base/StringUtils.h"
#include "engine/core/base/testing/ContinuousIntegration.h"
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
    // OpenGL under Xvfb runs on Mesa's software rasteriser, which the game leaves alone unless allowed.
    text.replace(at, shipped.size(),
                 renderer == Renderer::Software
                     ? "<UseGL>false</UseGL>"
                     : "<UseGL>true</UseGL><AllowSoftwareGL>true</AllowSoftwareGL>");
    fs::remove(settings);  // the copy may share the build's file through a link
    kol::testing::WriteFileText(settings, text);
}

constexpr std::chrono::seconds kStepTimeout{60};
constexpr std::chrono::seconds kBuildMachineStepTimeout{180};
// How long before a picture the window must have shown it already to count
// as settled, and how many such earlier pictures are kept for comparison.
constexpr std::chrono::milliseconds kSettleInterval{400};
constexpr size_t kSettleHistory = 4;

// How many pixels differ beyond the tolerance; nothing when the pictures
// differ in size or the window's could not be read.
std::optional<int> CountDifferingPixels(const kol::testing::Picture& picture,
                                        const kol::testing::Picture& expected,
                                        const kol::testing::PictureTolerance& tolerance) {
    if (picture.width != expected.width || picture.height != expected.height || picture.pixels.empty()) {
        return std::nullopt;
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
    return differing;
}

std::string DescribeSize(const kol::testing::Picture& picture) {
    return std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

// How the last picture of a wait for the expected one differs from it.
std::string DescribeMismatch(const kol::testing::Picture& picture, const kol::testing::Picture& expected,
                             const kol::testing::PictureTolerance& tolerance) {
    const std::optional<int> differing = CountDifferingPixels(picture, expected, tolerance);
    if (!differing) {
        return "the window shows " + DescribeSize(picture) + " pixels, the picture has " +
               DescribeSize(expected);
    }
    return "the window's last picture has " + std::to_string(*differing) +
           " pixels that differ by more than " + std::to_string(tolerance.channelDistance);
}

// Runs xdotool with the arguments, ended after the step timeout; throws when it fails.
void RunXdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"timeout", std::to_string(GetStepTimeout().count()), "xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (kol::testing::RunProgram(command) == 0) {
        return;
    }
    std::string shown = "xdotool";
    for (const std::string& argument : arguments) {
        shown += " " + argument;
    }
    throw std::runtime_error(shown + " failed or did not end within the step timeout");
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

std::string GameInstallation::ReadLog(const std::string& channel) const {
    return kol::testing::ReadFileText(GetUserFolder() + "/ProgramLog/Current/" + channel + ".log");
}

std::vector<LogEntry> ParseLogEntries(const std::string& log) {
    std::vector<LogEntry> entries;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // "12/15/26 14:28:21 0.186515 (Info) Active player: Default"
        std::istringstream fields(line);
        std::string date;
        std::string clock;
        std::string seconds;
        std::string severity;
        float time = 0.0f;
        const bool dated = line.size() > 8 && line[2] == '/' && line[5] == '/';
        if (dated && fields >> date >> clock >> seconds >> severity && kol::StringToFloat(seconds, time)) {
            std::string message;
            std::getline(fields >> std::ws, message);
            entries.push_back({time, message});
        } else if (!entries.empty()) {
            entries.back().message += "\n" + line;
        }
    }
    return entries;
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

std::chrono::seconds GetStepTimeout() {
    return kol::testing::IsContinuousIntegration() ? kBuildMachineStepTimeout : kStepTimeout;
}

std::string DescribeTimeout(const std::string& what, std::chrono::milliseconds timeout) {
    std::ostringstream text;
    text << what << " did not come within " << std::chrono::duration<double>(timeout).count() << " s";
    return text.str();
}

GameWindow::GameWindow() {
    std::string found;
    if (kol::testing::RunProgram({"timeout", std::to_string(GetStepTimeout().count()), "xdotool", "search",
                                  "--sync", "--name", "^Ombrion$"},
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
    // Settled means a picture the window showed at least an interval before:
    // an opening or a fade never shows a frame twice, while a screen at rest
    // either stays the same or repeats a short cycle, as a blinking caret
    // does. The pictures kept for comparison lie an interval apart, so a
    // cycle as long as the interval still looks settled.
    struct Seen {
        kol::testing::Picture picture;
        std::chrono::steady_clock::time_point at;
    };
    std::deque<Seen> seen;
    kol::testing::Picture settled;
    WaitFor("A settled picture of the window", GetStepTimeout(), [&] {
        kol::testing::Picture current = Capture();
        if (current.pixels.empty()) {
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        for (const Seen& earlier : seen) {
            if (now - earlier.at >= kSettleInterval && earlier.picture.pixels == current.pixels) {
                settled = std::move(current);
                return true;
            }
        }
        if (seen.empty() || now - seen.back().at >= kSettleInterval) {
            if (seen.size() == kSettleHistory) {
                seen.pop_front();
            }
            seen.push_back({std::move(current), now});
        }
        return false;
    });
    return settled;
}

kol::testing::Picture GameWindow::WaitForPicture(const kol::testing::Picture& expected,
                                                 const kol::testing::PictureTolerance& tolerance,
                                                 std::chrono::seconds timeout,
                                                 const std::string& name) const {
    kol::testing::Picture last;
    const bool shown = WaitUntil(timeout, [&] {
        last = Capture();
        const std::optional<int> differing = CountDifferingPixels(last, expected, tolerance);
        return differing && *differing <= tolerance.differingPixels;
    });
    if (!shown) {
        throw WaitTimeout(DescribeTimeout(name, timeout) + ": " +
                          DescribeMismatch(last, expected, tolerance));
    }
    return last;
}

void GameWindow::WaitForChangeFrom(const kol::testing::Picture& before, const std::string& cause) const {
    WaitFor("A change of the window's picture after " + cause, GetStepTimeout(), [&] {
        const kol::testing::Picture current = Capture();
        return !current.pixels.empty() && current.pixels != before.pixels;
    });
}

void GameWindow::ClickAndWaitForChange(int x, int y) const {
    Focus();
    MovePointer(x, y);
    // The picture with the pointer over the point, hover effects drawn.
    const kol::testing::Picture before = CaptureSettled();
    RunXdotool({"click", "1"});
    WaitForChangeFrom(before, "the click at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

void GameWindow::Focus() const {
    RunXdotool({"windowfocus", "--sync", id_});
}

void GameWindow::MovePointer(int x, int y) const {
    // Without --sync: that waits for a move, and none comes when the pointer
    // is already there. xdotool ends once the X server has taken the move, so
    // the game receives it before any later input.
    RunXdotool({"mousemove", "--window", id_, std::to_string(x), std::to_string(y)});
}

void GameWindow::Click(int x, int y) const {
    Focus();
    MovePointer(x, y);
    RunXdotool({"click", "1"});
}

void GameWindow::Drag(int fromX, int fromY, int toX, int toY) const {
    Focus();
    MovePointer(fromX, fromY);
    RunXdotool({"mousedown", "1"});
    const kol::testing::Picture pressed = CaptureSettled();
    MovePointer(toX, toY);
    WaitForChangeFrom(pressed, "the drag to (" + std::to_string(toX) + ", " + std::to_string(toY) + ")");
    RunXdotool({"mouseup", "1"});
}

void GameWindow::Type(const std::string& text) const {
    Focus();
    RunXdotool({"type", "--delay", "60", text});
}

void GameWindow::PressKey(const std::string& key, int times) const {
    Focus();
    RunXdotool({"key", "--delay", "60", "--repeat", std::to_string(times), key});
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
    WaitFor("The log's line \"Showing the intro.\"", GetStepTimeout(),
            [&] { return installation.LogHas("Showing the intro."); });
    window = GameWindow();
    ASSERT_TRUE(window.IsFound()) << "The game's window did not show within " << GetStepTimeout().count()
                                  << " s";
    window.ParkPointer();
    WaitFor("The menu after Escape, the log's line \"Showing the menu.\"", GetStepTimeout(), [&] {
        if (installation.LogHas("Showing the menu.")) {
            return true;
        }
        // Pressed again until the menu shows; the pause lets the game answer
        // one press before the next.
        window.PressKey("Escape");
        std::this_thread::sleep_for(500ms);
        return false;
    });
}

std::string GetReferencePath(const std::string& name) {
    return std::string(KOL_TEST_DATA_DIR) + "/" + name;
}

}  // namespace Ombrion::testing
