#pragma once

#include <cstdint>

#include "host/win/Types.h"

// Message codes, parameter values and parameter packing, with the numbers and
// names of the interface the engine was written for (docs/host-win.md).
namespace host::win {

// Window life.
inline constexpr std::uint32_t WM_NCCREATE = 0x0081;   // lParam: CreateParams*; 0 refuses the window
inline constexpr std::uint32_t WM_NCDESTROY = 0x0082;  // the last message of a window

// Window state.
inline constexpr std::uint32_t WM_SIZE = 0x0005;      // wParam: SIZE_*; lParam: client width | height << 16
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;  // wParam: WA_* | minimised << 16
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_NULL = 0x0000;       // does nothing; posted to end a wait for messages
inline constexpr std::uint32_t WM_SETCURSOR = 0x0020;  // wParam: window; lParam: hit test | message << 16
inline constexpr std::uint32_t WM_WINDOWPOSCHANGED = 0x0047;  // lParam: WindowPos*
inline constexpr std::uint32_t WM_DISPLAYCHANGE =
    0x007E;                                            // wParam: bits per pixel; lParam: width | height << 16
inline constexpr std::uint32_t WM_NCHITTEST = 0x0084;  // lParam: screen x | y << 16; answers HT*
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;  // wParam: SC_*
inline constexpr std::uint32_t WM_ENTERMENULOOP = 0x0211;
inline constexpr std::uint32_t WM_EXITMENULOOP = 0x0212;
inline constexpr std::uint32_t WM_ENTERSIZEMOVE = 0x0231;
inline constexpr std::uint32_t WM_EXITSIZEMOVE = 0x0232;

// Keyboard. wParam: virtual-key code (WM_CHAR: one UTF-16 unit); lParam: MakeKeyLParam.
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;

// Mouse. wParam: MK_* flags after the event; lParam: client x | y << 16 (signed 16-bit each).
inline constexpr std::uint32_t WM_MOUSEFIRST = 0x0200;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MOUSELAST = 0x020E;
inline constexpr std::uint32_t WM_MOUSELEAVE = 0x02A3;

// WM_SIZE kinds.
inline constexpr WParam SIZE_RESTORED = 0;
inline constexpr WParam SIZE_MINIMIZED = 1;
inline constexpr WParam SIZE_MAXIMIZED = 2;

// WM_ACTIVATE actions (low word of wParam).
inline constexpr WParam WA_INACTIVE = 0;
inline constexpr WParam WA_ACTIVE = 1;
inline constexpr WParam WA_CLICKACTIVE = 2;

// WM_SYSCOMMAND commands (wParam with the low four bits cleared).
inline constexpr WParam SC_MAXIMIZE = 0xF030;
inline constexpr WParam SC_CLOSE = 0xF060;
inline constexpr WParam SC_KEYMENU = 0xF100;

// Hit-test codes.
inline constexpr LResult HTNOWHERE = 0;
inline constexpr LResult HTCLIENT = 1;

// WindowPos flags.
inline constexpr std::uint32_t SWP_NOSIZE = 0x0001;
inline constexpr std::uint32_t SWP_NOMOVE = 0x0002;
inline constexpr std::uint32_t SWP_NOZORDER = 0x0004;
inline constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr std::uint32_t SWP_FRAMECHANGED = 0x0020;

// Mouse-button and modifier flags of the mouse messages' wParam.
inline constexpr WParam MK_LBUTTON = 0x0001;
inline constexpr WParam MK_RBUTTON = 0x0002;
inline constexpr WParam MK_SHIFT = 0x0004;
inline constexpr WParam MK_CONTROL = 0x0008;
inline constexpr WParam MK_MBUTTON = 0x0010;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Monitor lookups when no monitor holds the point or window.
inline constexpr int MONITOR_DEFAULTTONULL = 0;
inline constexpr int MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr int MONITOR_DEFAULTTONEAREST = 2;

// EnumDisplaySettings index of the current mode.
inline constexpr std::uint32_t ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;

// ChangeDisplaySettings results.
inline constexpr long DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr long DISP_CHANGE_BADMODE = -2;
inline constexpr long DISP_CHANGE_BADPARAM = -5;

// Message boxes.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_ICONERROR = 0x0010;
inline constexpr unsigned MB_TASKMODAL = 0x2000;
inline constexpr int IDOK = 1;

// Virtual-key codes (wParam of the key messages).
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_SNAPSHOT = 0x2C;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
// Digits and letters are their ASCII upper-case codes: '0'..'9', 'A'..'Z'.
inline constexpr int VK_LWIN = 0x5B;
inline constexpr int VK_RWIN = 0x5C;
inline constexpr int VK_APPS = 0x5D;
inline constexpr int VK_NUMPAD0 = 0x60;  // to VK_NUMPAD9 = 0x69
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;  // to VK_F12 = 0x7B
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
inline constexpr int VK_OEM_1 = 0xBA;       // ;
inline constexpr int VK_OEM_PLUS = 0xBB;    // =
inline constexpr int VK_OEM_COMMA = 0xBC;   // ,
inline constexpr int VK_OEM_MINUS = 0xBD;   // -
inline constexpr int VK_OEM_PERIOD = 0xBE;  // .
inline constexpr int VK_OEM_2 = 0xBF;       // /
inline constexpr int VK_OEM_3 = 0xC0;       // `
inline constexpr int VK_OEM_4 = 0xDB;       // [
inline constexpr int VK_OEM_5 = 0xDC;       // backslash
inline constexpr int VK_OEM_6 = 0xDD;       // ]
inline constexpr int VK_OEM_7 = 0xDE;       // '
inline constexpr int VK_OEM_102 = 0xE2;     // the extra key beside the left Shift

// Parameter packing.
constexpr std::uint32_t LowWord(std::uintmax_t value) {
    return static_cast<std::uint32_t>(value & 0xFFFF);
}
constexpr std::uint32_t HighWord(std::uintmax_t value) {
    return static_cast<std::uint32_t>((value >> 16) & 0xFFFF);
}

// Two 16-bit halves in the low 32 bits, as the message parameters carry them.
constexpr LParam MakeLParam(int low, int high) {
    return static_cast<LParam>((static_cast<std::uint32_t>(low) & 0xFFFF) |
                               ((static_cast<std::uint32_t>(high) & 0xFFFF) << 16));
}

// The signed coordinates of a mouse message's lParam.
constexpr int GetXLParam(LParam lParam) {
    return static_cast<std::int16_t>(LowWord(static_cast<std::uintmax_t>(lParam)));
}
constexpr int GetYLParam(LParam lParam) {
    return static_cast<std::int16_t>(HighWord(static_cast<std::uintmax_t>(lParam)));
}

// A key message's lParam: bits 0-15 repeat count (1), 16-23 scan code, 24 extended key,
// 29 Alt held, 30 the key was down before, 31 the key is being released.
struct KeyParams {
    int scanCode = 0;
    bool extended = false;
    bool altDown = false;
    bool previouslyDown = false;
    bool released = false;
};

constexpr LParam MakeKeyLParam(const KeyParams& key) {
    std::uint32_t value = 1;
    value |= (static_cast<std::uint32_t>(key.scanCode) & 0xFF) << 16;
    value |= key.extended ? 1u << 24 : 0u;
    value |= key.altDown ? 1u << 29 : 0u;
    value |= key.previouslyDown ? 1u << 30 : 0u;
    value |= key.released ? 1u << 31 : 0u;
    return static_cast<LParam>(value);
}

constexpr KeyParams ReadKeyLParam(LParam lParam) {
    const auto value = static_cast<std::uint32_t>(lParam);
    return KeyParams{static_cast<int>((value >> 16) & 0xFF), (value & (1u << 24)) != 0,
                     (value & (1u << 29)) != 0, (value & (1u << 30)) != 0, (value & (1u << 31)) != 0};
}

}  // namespace host::win
