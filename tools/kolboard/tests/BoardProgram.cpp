#include "tools/kolboard/tests/BoardProgram.h"

#include <filesystem>
#include <stdexcept>

namespace Ombrion::testing {

namespace {

namespace fs = std::filesystem;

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
    {"<Joker1>4</Joker1>", "<Joker1>100</Joker1>"},
    {"<Joker2>5</Joker2>", "<Joker2>100</Joker2>"},
};
constexpr const char* kProjectFile = "GameData/xml/project.xml";

}  // namespace

BoardInstallation::BoardInstallation() : ProgramInstallation(KOLBOARD_PROGRAM) {
    ReplaceInDataFile("GameData/xml/framework.xml", "<UseGL>true</UseGL>", "<UseGL>false</UseGL>");
    // The plain project document goes before the packaged one.
    fs::copy_file(fs::path(KOL_XML_PACKAGE) / "project.xml", fs::path(GetDataRoot()) / kProjectFile);
    for (const ProjectChange& change : kProjectChanges) {
        ReplaceInDataFile(kProjectFile, change.shipped, change.test);
    }
}

int BoardInstallation::CountLogLines(const std::string& text) const {
    const std::string log = ReadLog();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

BoardWindow::BoardWindow() {
    if (!IsFound()) {
        throw std::runtime_error("kolboard's window did not show within " +
                                 std::to_string(GetStepTimeout().count()) + " s");
    }
}

void BoardWindow::ParkPointer() const {
    MovePointer(kParkX, kParkY);
}

std::string GetTestDataPath(const std::string& name) {
    return std::string(KOL_TEST_DATA_DIR) + "/" + name;
}

}  // namespace Ombrion::testing
