#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <memory>

#include "host/win/Driver.h"
#include "host/win/XWindowWatch.h"

namespace host::win {

// The desktop on SDL2's video subsystem (the x11 driver on this platform). SDL's
// window, keyboard, mouse, focus and display events become the usual messages.
// Display modes are never switched: a full-screen window is a frameless window over
// its monitor, flagged SDL_WINDOW_FULLSCREEN_DESKTOP, in the desktop's own mode.
// A window the X server takes away is asked to close, as its close button asks.
class SdlDriver : public Driver {
public:
    // Starts SDL's video subsystem; throws kol::Exception when it cannot.
    SdlDriver();
    SdlDriver(const SdlDriver&) = delete;
    SdlDriver& operator=(const SdlDriver&) = delete;
    ~SdlDriver() override;

    std::vector<MonitorRecord> ListMonitors() override;
    std::vector<DisplayMode> ListDisplayModes(MonitorHandle monitor) override;
    std::optional<DisplayMode> GetDesktopDisplayMode(MonitorHandle monitor) override;
    FrameExtents GetFrameExtents() override;
    bool CreatePlatformWindow(WindowHandle window, const std::string& title, WindowStyle style,
                              const kol::IntRect& client, WindowGraphics graphics) override;
    void DestroyPlatformWindow(WindowHandle window) override;
    void SetTitle(WindowHandle window, const std::string& title) override;
    void SetStyle(WindowHandle window, WindowStyle style, const kol::IntRect& client) override;
    void SetClientRect(WindowHandle window, const kol::IntRect& client) override;
    kol::IntRect GetClientRect(WindowHandle window) override;
    void Show(WindowHandle window, int command) override;
    WindowState GetState(WindowHandle window) override;
    bool BringToFront(WindowHandle window) override;
    bool PresentFrame(WindowHandle window, const PixelFrame& frame,
                      std::span<const kol::IntRect> changed) override;
    std::optional<Point> GetCursorPos() override;
    bool SetCursorPos(const Point& point) override;
    void ShowCursor(SystemCursor shape) override;
    bool SetCursorClip(const std::optional<kol::IntRect>& clip) override;
    void PumpEvents() override;
    void WaitForEvents(int milliseconds) override;
    void Wake() override;
    int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                       unsigned style) override;
    std::optional<std::filesystem::path> GetInstanceFolder() override;

    // The SDL window of a platform window; null for none and for a window the
    // X server took away.
    SDL_Window* FindSdlWindow(WindowHandle window) const;

private:
    // What a window shows of the frames presented over it.
    struct Shown {
        SDL_Surface* surface = nullptr;  // the window's surface the last frame went into
        int frameWidth = 0;
        int frameHeight = 0;
        bool needsWholeFrame = true;  // set by an expose or a change of size or mode
    };

    void NeedWholeFrame(WindowHandle window);
    // The SDL window even when the server took it away, for what SDL answers from its own records.
    SDL_Window* FindRecordedSdlWindow(WindowHandle window) const;
    WindowHandle FindWindowOfSdlId(Uint32 id) const;
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_WindowEvent& event);
    void TranslateKey(const SDL_KeyboardEvent& event);
    void TranslateText(const SDL_TextInputEvent& event);
    void TranslateMouseMotion(const SDL_MouseMotionEvent& event);
    void TranslateMouseButton(const SDL_MouseButtonEvent& event);
    void SendPositionChange(WindowHandle window, std::uint32_t flags);
    void CloseLostWindows();
    WParam GetMouseKeys() const;

    std::map<WindowHandle, SDL_Window*> windows_;
    std::map<WindowHandle, Shown> shown_;
    Uint32 wakeEvent_ = 0;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* wait_ = nullptr;
    std::optional<SystemCursor> cursorShape_;
    unsigned mouseButtons_ = 0;
    LParam lastKeyLParam_ = 1;
    FrameExtents frame_;
    std::unique_ptr<XWindowWatch> windowWatch_;
};

}  // namespace host::win
