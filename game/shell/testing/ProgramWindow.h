#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"

namespace Ombrion::testing {

// A rectangle of a window's client area, in window points.
struct WindowArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The picture with the areas painted black (the parts inside the picture):
// for the parts of a screen whose look depends on the moment of an input
// rather than on the program's state.
kol::testing::Picture LeaveOut(kol::testing::Picture picture, const std::vector<WindowArea>& areas);

// The window titled "Ombrion" that a program of the game shows on the X
// server DISPLAY names, and what a player does to it, through xdotool. Each
// input is sent once the X server has taken the one before, so the program
// receives them in order; a failed xdotool throws std::runtime_error, a wait
// that runs out WaitTimeout.
class ProgramWindow {
public:
    // Waits up to the step timeout for the window; IsFound tells whether it came.
    ProgramWindow();

    bool IsFound() const { return !id_.empty(); }
    // The window's pixels as the X server holds them; an empty picture when they cannot be read.
    kol::testing::Picture Capture() const;
    // Waits until the window shows again a picture it showed a moment ago
    // (unchanged, or back in a short cycle such as a caret's blink), and answers it.
    kol::testing::Picture CaptureSettled() const;
    // Waits until the window shows a picture within the tolerance of the
    // expected one, named in the message when it does not come, and answers
    // it. The areas left out are compared painted black in both pictures.
    kol::testing::Picture WaitForPicture(const kol::testing::Picture& expected,
                                         const kol::testing::PictureTolerance& tolerance,
                                         std::chrono::seconds timeout,
                                         const std::string& name = "the expected picture",
                                         const std::vector<WindowArea>& leftOut = {}) const;
    // Moves the pointer to the point of the window's client area, then clicks.
    void Click(int x, int y) const;
    // Moves the pointer to the point and waits for the picture under it to
    // settle (hover effects drawn), clicks, then waits until the picture
    // changes: a loaded machine may take a while to answer.
    void ClickAndWaitForChange(int x, int y) const;
    void MovePointer(int x, int y) const;
    // Presses the left button at the first point, moves to the second, waits
    // until the picture answers the move (a dragged knob or ball drawn at its
    // new place) and lets go there.
    void Drag(int fromX, int fromY, int toX, int toY) const;
    // The same drag without waiting on the picture, for a window whose picture
    // never rests (sparks, a running clock): the program receives the press,
    // the move and the release in that order.
    void DragWithoutWaiting(int fromX, int fromY, int toX, int toY) const;
    void Type(const std::string& text) const;
    // Presses and releases the key, named as xdotool names keys ("Return", "Escape"), the times given.
    void PressKey(const std::string& key, int times = 1) const;
    // How many windows of the X server are titled "Ombrion".
    static int CountGameWindows();

private:
    void Focus() const;
    // Waits until the window shows a readable picture other than the one given.
    void WaitForChangeFrom(const kol::testing::Picture& before, const std::string& cause) const;

    std::string id_;
};

}  // namespace Ombrion::testing
