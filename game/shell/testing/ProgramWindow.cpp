#include "game/shell/testing/ProgramWindow.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/base/testing/ProgramRunner.h"
#include "game/shell/testing/Waits.h"
#include "host/win/testing/XwdImage.h"

namespace Ombrion::testing {

namespace {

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

ProgramWindow::ProgramWindow() {
    std::string found;
    if (kol::testing::RunProgram({"timeout", std::to_string(GetStepTimeout().count()), "xdotool", "search",
                                  "--sync", "--name", "^Ombrion$"},
                                 &found) == 0) {
        id_ = found.substr(0, found.find('\n'));
    }
}

kol::testing::Picture ProgramWindow::Capture() const {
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

kol::testing::Picture ProgramWindow::CaptureSettled() const {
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

kol::testing::Picture LeaveOut(kol::testing::Picture picture, const std::vector<WindowArea>& areas) {
    const auto channels = static_cast<size_t>(picture.channels);
    for (const WindowArea& area : areas) {
        const int right = std::min(area.left + area.width, picture.width);
        const int bottom = std::min(area.top + area.height, picture.height);
        for (int y = std::max(area.top, 0); y < bottom; ++y) {
            for (int x = std::max(area.left, 0); x < right; ++x) {
                const size_t at =
                    (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) *
                    channels;
                std::fill_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(at), channels, uint8_t{0});
            }
        }
    }
    return picture;
}

kol::testing::Picture ProgramWindow::WaitForPicture(const kol::testing::Picture& expected,
                                                    const kol::testing::PictureTolerance& tolerance,
                                                    std::chrono::seconds timeout, const std::string& name,
                                                    const std::vector<WindowArea>& leftOut) const {
    const kol::testing::Picture reference = LeaveOut(expected, leftOut);
    kol::testing::Picture last;
    const bool shown = WaitUntil(timeout, [&] {
        last = LeaveOut(Capture(), leftOut);
        const std::optional<int> differing = CountDifferingPixels(last, reference, tolerance);
        return differing && *differing <= tolerance.differingPixels;
    });
    if (!shown) {
        throw WaitTimeout(DescribeTimeout(name, timeout) + ": " +
                          DescribeMismatch(last, reference, tolerance));
    }
    return last;
}

void ProgramWindow::WaitForChangeFrom(const kol::testing::Picture& before, const std::string& cause) const {
    WaitFor("A change of the window's picture after " + cause, GetStepTimeout(), [&] {
        const kol::testing::Picture current = Capture();
        return !current.pixels.empty() && current.pixels != before.pixels;
    });
}

void ProgramWindow::ClickAndWaitForChange(int x, int y) const {
    Focus();
    MovePointer(x, y);
    // The picture with the pointer over the point, hover effects drawn.
    const kol::testing::Picture before = CaptureSettled();
    RunXdotool({"click", "1"});
    WaitForChangeFrom(before, "the click at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

void ProgramWindow::Focus() const {
    RunXdotool({"windowfocus", "--sync", id_});
}

void ProgramWindow::MovePointer(int x, int y) const {
    // Without --sync: that waits for a move, and none comes when the pointer
    // is already there. xdotool ends once the X server has taken the move, so
    // the program receives it before any later input.
    RunXdotool({"mousemove", "--window", id_, std::to_string(x), std::to_string(y)});
}

void ProgramWindow::Click(int x, int y) const {
    Focus();
    MovePointer(x, y);
    RunXdotool({"click", "1"});
}

void ProgramWindow::Drag(int fromX, int fromY, int toX, int toY) const {
    Focus();
    MovePointer(fromX, fromY);
    RunXdotool({"mousedown", "1"});
    const kol::testing::Picture pressed = CaptureSettled();
    MovePointer(toX, toY);
    WaitForChangeFrom(pressed, "the drag to (" + std::to_string(toX) + ", " + std::to_string(toY) + ")");
    RunXdotool({"mouseup", "1"});
}

void ProgramWindow::DragWithoutWaiting(int fromX, int fromY, int toX, int toY) const {
    Focus();
    MovePointer(fromX, fromY);
    RunXdotool({"mousedown", "1"});
    MovePointer(toX, toY);
    RunXdotool({"mouseup", "1"});
}

void ProgramWindow::Type(const std::string& text) const {
    Focus();
    RunXdotool({"type", "--delay", "60", text});
}

void ProgramWindow::PressKey(const std::string& key, int times) const {
    Focus();
    RunXdotool({"key", "--delay", "60", "--repeat", std::to_string(times), key});
}

int ProgramWindow::CountGameWindows() {
    std::string found;
    kol::testing::RunProgram({"timeout", "20", "xdotool", "search", "--name", "^Ombrion$"}, &found);
    int count = 0;
    for (const char character : found) {
        count += character == '\n' ? 1 : 0;
    }
    return count;
}

}  // namespace Ombrion::testing
