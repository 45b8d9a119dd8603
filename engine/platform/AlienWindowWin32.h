#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/AlienWindow.h"
#include "engine/platform/WindowMessageHandler.h"

namespace kol::impl {

// Subclasses a child window of a host program: its window procedure is replaced by
// AlienWindowProc and the object sits in its user data until the object goes, when the
// host's procedure and an empty user data are put back. The video mode is the host
// window's client size; the host alone decides it.
class AlienWindowWin32 : public AlienWindow {
public:
    // Throws kol::Exception for a window that is not a child window and for one whose
    // user data is taken already; the host window is left untouched then.
    explicit AlienWindowWin32(host::win::WindowHandle hostWindow);
    ~AlienWindowWin32() override;

    AccelerometerInput& GetAccelerometerInput() override { return accelerometer_; }
    host::win::WindowHandle GetHandle() const override { return hostWindow_; }
    void SetVideoMode(const VideoMode& /*mode*/, bool /*fullScreen*/) override {}
    VideoMode GetVideoMode() const override { return videoMode_; }
    bool IsFullScreen() const override { return false; }
    void SetTitle(const std::string& title) override;
    std::string GetTitle() const override;
    bool IsActive() const override { return focus_; }
    void ShowSystemCursor(bool show) override;
    bool IsSystemCursorShown() const override { return systemCursorShown_; }
    void SetCursorPosition(int x, int y) override;
    bool SetCursor(const std::string& /*name*/) override { return false; }
    void Hide() override {}

    // True when the message is handled; otherwise the host's procedure gets it.
    bool HandleMessage(WindowMessage& message);
    host::win::LResult CallPreviousProcedure(const WindowMessage& message) const;

private:
    void OnSize();
    void SetFocus(bool focus);
    VideoMode ReadVideoMode() const;

    const host::win::WindowHandle hostWindow_;
    host::win::WindowProc previousProcedure_ = nullptr;
    VideoMode videoMode_;
    bool systemCursorShown_ = true;
    const host::win::CursorHandle hostCursor_;
    bool focus_ = false;
    AccelerometerInput accelerometer_;
};

// The window procedure of a subclassed host window.
host::win::LResult AlienWindowProc(host::win::WindowHandle window, std::uint32_t message,
                                   host::win::WParam wParam, host::win::LParam lParam);

}  // namespace kol::impl
