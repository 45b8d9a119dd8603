#include "tools/kolboard/tests/BoardProgram.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "engine/core/base/testing/ContinuousIntegration.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "host/win/testing/XwdImage.h"

namespace Ombrion::testing {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kStepTimeout{60};
constexpr std::chrono::seconds kBuildMachineStepTimeout{180};
// How long before a picture the window must have shown it already to count as settled.
constexpr std::chrono::milliseconds kSettleInterval{400};
// Far off the board, left of it, where the game's panels would be.
constexpr int kParkX = 60;
constexpr int kParkY = 60;
// What the tests change in the game's project document, each shipped text
// and its replacement: the seconds without a destroyed symbol before the
// board shows a hint, raised beyond the longest a test may take; and the
// cells a swap's lines must cover to earn a joker, raised beyond any line of
// the tests' board. A hint or a joker's glow would keep the board's picture
// moving.
struct ProjectChange {
    const char* shipped;
    const char* test;
};
constexpr ProjectChange kProjectChanges[] = {
    {"<HelpTime>8</HelpTime>", "<HelpTime>100000</HelpTime>"},
    {"<Joker1>3</Joker1>", "<Joker1>100</Joker1>"},
    {"<Joker2>4</Joker2>", "<Joker2>100</Joker2>"},
};

// A hard link where the file system allows one: the sanitized executable is large.
void LinkOrCopy(const fs::path& from, const fs::path& to) {
    std::error_code linkError;
    fs::create_hard_link(from, to, linkError);
    if (linkError) {
        fs::copy_file(from, to);
    }
}

// Replaces the first occurrence of the text in the file; throws when it is not there.
void ReplaceInFile(const fs::path& file, const std::string& text, const std::string& replacement) {
    std::string content = kol::testing::ReadFileText(file.string());
    const size_t at = content.find(text);
    if (at == std::string::npos) {
        throw std::runtime_error(file.string() + " no longer says " + text);
    }
    content.replace(at, text.size(), replacement);
    fs::remove(file);  // the copy may share the build's file through a link
    kol::testing::WriteFileText(file.string(), content);
}

// The plain project document goes before the packaged one.
void ChangeProject(const fs::path& dataRoot) {
    const fs::path project = dataRoot / "GameData/xml/project.xml";
    fs::copy_file(fs::path(KOL_XML_PACKAGE) / "project.xml", project);
    for (const ProjectChange& change : kProjectChanges) {
        ReplaceInFile(project, change.shipped, change.test);
    }
}

void RunXdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"timeout", std::to_string(GetStepTimeout().count()), "xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (kol::testing::RunProgram(command) != 0) {
        std::string shown = "xdotool";
        for (const std::string& argument : arguments) {
            shown += " " + argument;
        }
        throw std::runtime_error(shown + " failed or did not end within the step timeout");
    }
}

[[noreturn]] void ExecProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

}  // namespace

std::chrono::seconds GetStepTimeout() {
    return kol::testing::IsContinuousIntegration() ? kBuildMachineStepTimeout : kStepTimeout;
}

BoardInstallation::BoardInstallation() {
    const fs::path built(KOLBOARD_PROGRAM);
    const fs::path program = folder_.Path() / "program";
    fs::create_directories(program);
    LinkOrCopy(built, program / "kolboard");
    fs::copy_file(built.parent_path() / "ResourceLoader.xml", program / "ResourceLoader.xml");
    fs::copy(built.parent_path() / "data", program / "data", fs::copy_options::recursive);
    ReplaceInFile(program / "data/GameData/xml/framework.xml", "<UseGL>true</UseGL>", "<UseGL>false</UseGL>");
    ChangeProject(program / "data");

    const fs::path home = folder_.Path() / "home";
    const fs::path runtime = folder_.Path() / "run";
    fs::create_directories(home);
    fs::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    environment_.Set("HOME", home.c_str());
    environment_.Set("XDG_DATA_HOME", nullptr);
    environment_.Set("XDG_RUNTIME_DIR", runtime.c_str());
}

std::string BoardInstallation::GetProgramPath() const {
    return (folder_.Path() / "program/kolboard").string();
}

std::string BoardInstallation::ReadLog() const {
    return kol::testing::ReadFileText(
        (folder_.Path() / "home/.local/share/Ombrion Studio/Ombrion/ProgramLog/Current/kol1-debug.log")
            .string());
}

int BoardInstallation::CountLogLines(const std::string& text) const {
    const std::string log = ReadLog();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

BoardProcess::BoardProcess(const std::string& program, const std::vector<std::string>& args) {
    pid_ = fork();
    if (pid_ == 0) {
        ExecProgram(program, args);
    }
}

BoardProcess::~BoardProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> BoardProcess::WaitForExit() {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + GetStepTimeout();
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BoardProcess::Signal(int signal) const {
    if (pid_ > 0) {
        kill(pid_, signal);
    }
}

int RunToEnd(const std::string& program, const std::vector<std::string>& args, std::string& output,
             std::string& errors) {
    const kol::testing::TemporaryFolder folder;
    const std::string outputFile = folder.File("output");
    const std::string errorFile = folder.File("errors");
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
            _exit(126);
        }
        ExecProgram(program, args);
    }
    const int result = kol::testing::WaitForChildExit(child);
    output = kol::testing::ReadFileText(outputFile);
    errors = kol::testing::ReadFileText(errorFile);
    return result;
}

BoardWindow::BoardWindow() {
    std::string found;
    if (kol::testing::RunProgram({"timeout", std::to_string(GetStepTimeout().count()), "xdotool", "search",
                                  "--sync", "--name", "^Ombrion$"},
                                 &found) == 0) {
        id_ = found.substr(0, found.find('\n'));
    }
    if (id_.empty()) {
        throw std::runtime_error("kolboard's window did not show within " +
                                 std::to_string(GetStepTimeout().count()) + " s");
    }
}

kol::testing::Picture BoardWindow::Capture() const {
    const std::optional<host::win::testing::XwdImage> image =
        host::win::testing::XwdImage::CaptureWindow(id_);
    if (!image) {
        return {};
    }
    kol::testing::Picture picture;
    picture.width = image->Width();
    picture.height = image->Height();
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

kol::testing::Picture BoardWindow::CaptureSettled() const {
    kol::testing::Picture earlier;
    auto earlierAt = std::chrono::steady_clock::now();
    kol::testing::Picture settled;
    WaitFor("A settled picture of the window", [&] {
        kol::testing::Picture current = Capture();
        const auto now = std::chrono::steady_clock::now();
        if (current.pixels.empty()) {
            return false;
        }
        if (now - earlierAt < kSettleInterval) {
            return false;
        }
        if (current.pixels == earlier.pixels) {
            settled = std::move(current);
            return true;
        }
        earlier = std::move(current);
        earlierAt = now;
        return false;
    });
    return settled;
}

void BoardWindow::Drag(int fromX, int fromY, int toX, int toY) const {
    RunXdotool({"windowfocus", "--sync", id_});
    MovePointer(fromX, fromY);
    RunXdotool({"mousedown", "1"});
    const kol::testing::Picture pressed = CaptureSettled();
    MovePointer(toX, toY);
    WaitFor("A change of the window's picture after the drag", [&] {
        const kol::testing::Picture current = Capture();
        return !current.pixels.empty() && current.pixels != pressed.pixels;
    });
    RunXdotool({"mouseup", "1"});
}

void BoardWindow::ParkPointer() const {
    MovePointer(kParkX, kParkY);
}

void BoardWindow::MovePointer(int x, int y) const {
    // Without --sync, which waits for a move that never comes when the
    // pointer is already there; xdotool ends once the X server has taken it.
    RunXdotool({"mousemove", "--window", id_, std::to_string(x), std::to_string(y)});
}

std::string GetTestDataPath(const std::string& name) {
    return std::string(KOL_TEST_DATA_DIR) + "/" + name;
}

}  // namespace Ombrion::testing
