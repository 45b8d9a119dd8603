#pragma once

#include <string>

#include "game/shell/testing/ProgramInstallation.h"
#include "game/shell/testing/ProgramProcess.h"
#include "game/shell/testing/ProgramWindow.h"
#include "game/shell/testing/Waits.h"

namespace Ombrion::testing {

// A copy of the built kolboard with the game's ResourceLoader.xml and data in
// a folder of the test, drawing through the software device, whose pictures
// are the same on every machine; and a fresh home folder. No hint shows and
// no swap earns a joker: the hint's and the joker's drawings keep moving, so
// the board's picture would never settle, or would depend on the machine's
// speed.
class BoardInstallation : public ProgramInstallation {
public:
    BoardInstallation();

    int CountLogLines(const std::string& text) const;
};

// The window of a started kolboard, titled "Ombrion" as the game's.
class BoardWindow : public ProgramWindow {
public:
    // Waits up to the step timeout for the window; throws when it does not come.
    BoardWindow();

    // Moves the pointer to a window point off the board, where it hovers over no ball.
    void ParkPointer() const;
};

// The path of a file of the tests' data, the reference pictures among them.
std::string GetTestDataPath(const std::string& name);

}  // namespace Ombrion::testing
