#!/usr/bin/env python3
"""Starts the game a few times on the X server DISPLAY names and prints its start-up and idle figures.

Used by scripts/measure-startup.sh, which builds the game, starts a private Xvfb and lays out one copy of the
game per renderer. Each run starts the program with a fresh temporary HOME and XDG_RUNTIME_DIR, watches the root
window for the game's window to be mapped, then reads the window's pixels (XGetImage through ctypes on libX11) as
fast as the server answers, and reads the game's debug log for the screens it starts. It takes:

  window     seconds from exec to the MapNotify of the game's top-level window;
  non-black  seconds from exec to the first captured frame with a pixel that is not black;
  menu       seconds from exec to the menu's first frame: the first frame captured after the log says
             "Showing the menu." that differs from the last frame captured before the log said so (the intro's
             last frame). The intro is skipped with one Escape as soon as its first frame is on screen, that is
             at the first frame after the log's "Showing the intro." that differs from the loading screen;
  cpu        CPU seconds (utime + stime of every thread, /proc/<pid>/stat) over 10 s of idle menu, starting one
             second after the menu's first frame (its fade-in is not idle), the pointer parked inside the window
             away from the buttons, no input and no capture meanwhile;
  rss        VmRSS (/proc/<pid>/status) in MiB at the end of those 10 s;
  caret      CPU seconds over 10 s in the new player's name popup, whose edit field's caret blinks: the menu's
             "change player" button clicked (a fresh profile has no player, so the popup asks for a name), the
             10 s taken from one second after the popup's first frame.

Then the game is ended in order with SIGTERM and must exit with 0. A first run warms the file cache and is not
counted; each figure printed is the median of the counted runs.
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

LOG_PATH = ".local/share/Ombrion Studio/Ombrion/ProgramLog/Current/kol1-debug.log"
INTRO_LOG_TEXT = b"Showing the intro."
MENU_LOG_TEXT = b"Showing the menu."
IDLE_SECONDS = 10.0
MENU_SETTLE_SECONDS = 1.0
STEP_TIMEOUT_SECONDS = 60.0
EXIT_TIMEOUT_SECONDS = 30.0
ESCAPE_RETRY_SECONDS = 3.0

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
REVERT_TO_PARENT = 2
CURRENT_TIME = 0
LSB_FIRST = 0
# The menu's "change player" button as a share of the window's width and height (the layout scales as a whole).
CHANGE_PLAYER_BUTTON = (483 / 965, 367 / 724)


class XMapEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
        ("override_redirect", ctypes.c_int),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class XImage(ctypes.Structure):
    # The leading fields of XImage, up to the pixel masks; the rest is Xlib's own.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


class MeasureError(Exception):
    pass


def load_library(name):
    path = ctypes.util.find_library(name)
    if path is None:
        raise MeasureError(f"lib{name} is not installed")
    return ctypes.CDLL(path)


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


@ERROR_HANDLER
def ignore_x_error(display, error):
    # A capture of a window that is being resized or unmapped fails; the next capture tries again.
    return 0


xlib = None
xtest = None


def load_x_libraries():
    """Xlib and its XTest extension, with the argument types of the calls made here."""
    global xlib, xtest
    if xlib is not None:
        return
    xlib = load_library("X11")
    xtest = load_library("Xtst")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
        ctypes.c_ulong, ctypes.c_int,
    ]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XWarpPointer.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
        ctypes.c_uint, ctypes.c_int, ctypes.c_int,
    ]
    xlib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    xlib.XStringToKeysym.restype = ctypes.c_ulong
    xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
    xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xlib.XSetErrorHandler.argtypes = [ERROR_HANDLER]
    xlib.XSetErrorHandler(ignore_x_error)


class Display:
    def __init__(self):
        load_x_libraries()
        self.handle = xlib.XOpenDisplay(None)
        if not self.handle:
            raise MeasureError("cannot open the X display " + os.environ.get("DISPLAY", "(unset)"))
        self.root = xlib.XDefaultRootWindow(self.handle)
        xlib.XSelectInput(self.handle, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        xlib.XSync(self.handle, 0)

    def drain_events(self):
        xlib.XSync(self.handle, 1)

    def next_mapped_window(self):
        """The first top-level window mapped since the last call, or None when none is waiting."""
        event = XEvent()
        while xlib.XPending(self.handle) > 0:
            xlib.XNextEvent(self.handle, ctypes.byref(event))
            if event.type == MAP_NOTIFY and not event.xmap.override_redirect:
                return event.xmap.window
        return None

    def capture(self, window):
        """The window's pixels as bytes (B, G, R, pad per pixel), or None when the server refused."""
        attributes = XWindowAttributes()
        if xlib.XGetWindowAttributes(self.handle, window, ctypes.byref(attributes)) == 0:
            return None
        image = xlib.XGetImage(self.handle, window, 0, 0, attributes.width, attributes.height, ALL_PLANES,
                               Z_PIXMAP)
        if not image:
            return None
        try:
            fields = image.contents
            if fields.bits_per_pixel != 32 or fields.byte_order != LSB_FIRST:
                raise MeasureError("the X server's pixel layout is not 32-bit little-endian")
            data = ctypes.string_at(fields.data, fields.bytes_per_line * fields.height)
            return (attributes.width, attributes.height, data)
        finally:
            # XDestroyImage frees the data and the structure, both from Xlib's malloc.
            xlib.XFree(image.contents.data)
            xlib.XFree(image)

    def size(self, window):
        attributes = XWindowAttributes()
        xlib.XGetWindowAttributes(self.handle, window, ctypes.byref(attributes))
        return attributes.width, attributes.height

    def park_pointer(self, window):
        width, height = self.size(window)
        # Top right, over the menu's background and clear of its buttons.
        xlib.XWarpPointer(self.handle, 0, window, 0, 0, 0, 0, width * 93 // 100, height * 14 // 100)
        xlib.XSync(self.handle, 0)

    def click(self, window, share):
        width, height = self.size(window)
        xlib.XWarpPointer(self.handle, 0, window, 0, 0, 0, 0, int(width * share[0]), int(height * share[1]))
        xtest.XTestFakeButtonEvent(self.handle, 1, 1, CURRENT_TIME)
        xtest.XTestFakeButtonEvent(self.handle, 1, 0, CURRENT_TIME)
        xlib.XSync(self.handle, 0)

    def press_key(self, window, name):
        keycode = xlib.XKeysymToKeycode(self.handle, xlib.XStringToKeysym(name.encode()))
        xlib.XSetInputFocus(self.handle, window, REVERT_TO_PARENT, CURRENT_TIME)
        xtest.XTestFakeKeyEvent(self.handle, keycode, 1, CURRENT_TIME)
        xtest.XTestFakeKeyEvent(self.handle, keycode, 0, CURRENT_TIME)
        xlib.XSync(self.handle, 0)


def is_black(frame):
    _, _, data = frame
    # Blue, green and red bytes of every pixel; the fourth byte is padding.
    return not (data[0::4].strip(b"\0") or data[1::4].strip(b"\0") or data[2::4].strip(b"\0"))


def cpu_seconds_of_stat(text):
    """User and system CPU seconds of every thread, from the text of /proc/<pid>/stat."""
    # The command name, field 2, is in parentheses and may hold spaces and parentheses of its own.
    fields = text.rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line; the fields above start at field 3.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return cpu_seconds_of_stat(stat.read())


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    raise MeasureError(f"no VmRSS in /proc/{pid}/status")


class Run:
    """One start of the game, from exec to its exit on SIGTERM."""

    def __init__(self, program, display):
        self.program = program
        self.display = display
        self.folder = tempfile.mkdtemp(prefix="ombrion-measure-")
        self.home = os.path.join(self.folder, "home")
        runtime = os.path.join(self.folder, "run")
        os.makedirs(self.home)
        os.makedirs(runtime, mode=0o700)
        self.environment = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=runtime)
        self.environment.pop("XDG_DATA_HOME", None)
        self.process = None
        self.started = 0.0

    def elapsed(self):
        return time.monotonic() - self.started

    def log_has(self, text):
        try:
            with open(os.path.join(self.home, LOG_PATH), "rb") as log:
                return text in log.read()
        except FileNotFoundError:
            return False

    def check_alive(self, waiting_for):
        if self.process.poll() is not None:
            raise MeasureError(f"the game exited with {self.process.returncode} while waiting for {waiting_for}")
        if self.elapsed() > STEP_TIMEOUT_SECONDS:
            raise MeasureError(f"no {waiting_for} within {STEP_TIMEOUT_SECONDS:.0f} s")

    def wait_for_window(self):
        while True:
            window = self.display.next_mapped_window()
            if window is not None:
                return window, self.elapsed()
            self.check_alive("window")
            time.sleep(0.001)

    def capture(self, window, waiting_for):
        self.check_alive(waiting_for)
        return self.display.capture(window)

    def measure(self):
        self.display.drain_events()
        self.started = time.monotonic()
        try:
            self.process = subprocess.Popen([self.program], env=self.environment, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
        except OSError as error:
            shutil.rmtree(self.folder, ignore_errors=True)
            raise MeasureError(f"cannot start {self.program}: {error}")
        try:
            figures = self.measure_started()
            self.end()
            return figures
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.folder, ignore_errors=True)

    def measure_started(self):
        window, window_seconds = self.wait_for_window()
        self.display.park_pointer(window)

        frame = None
        while frame is None or is_black(frame):
            frame = self.capture(window, "a non-black frame")
        non_black_seconds = self.elapsed()

        # The loading screen until the intro starts; Escape once the intro's first frame differs from it.
        while not self.log_has(INTRO_LOG_TEXT):
            frame = self.capture(window, "the intro") or frame
        # The loading screen drew its last frame before the log line: one more capture holds it.
        loading = self.capture(window, "the intro") or frame
        while frame is None or frame == loading:
            frame = self.capture(window, "the intro's first frame")
        self.display.press_key(window, "Escape")

        escape_pressed = time.monotonic()
        while not self.log_has(MENU_LOG_TEXT):
            frame = self.capture(window, "the menu") or frame
            if time.monotonic() - escape_pressed > ESCAPE_RETRY_SECONDS:
                # The key came before the intro listened; the figure of this run counts the wait.
                print(f"note: Escape pressed again after {ESCAPE_RETRY_SECONDS:.0f} s", file=sys.stderr)
                self.display.press_key(window, "Escape")
                escape_pressed = time.monotonic()
        intro_last = frame
        while frame is None or frame == intro_last:
            frame = self.capture(window, "the menu's first frame")
        menu_seconds = self.elapsed()

        time.sleep(MENU_SETTLE_SECONDS)
        idle_cpu = self.cpu_over_idle_seconds()
        rss = resident_mib(self.process.pid)
        self.check_alive("the idle menu")

        menu = self.capture(window, "the menu") or frame
        self.display.click(window, CHANGE_PLAYER_BUTTON)
        frame = menu
        while frame is None or frame == menu:
            frame = self.capture(window, "the new player's popup")
        time.sleep(MENU_SETTLE_SECONDS)
        caret_cpu = self.cpu_over_idle_seconds()
        self.check_alive("the new player's popup")
        return {"window": window_seconds, "non-black": non_black_seconds, "menu": menu_seconds,
                "cpu": idle_cpu, "rss": rss, "caret": caret_cpu}

    def cpu_over_idle_seconds(self):
        cpu_before = cpu_seconds(self.process.pid)
        time.sleep(IDLE_SECONDS)
        return cpu_seconds(self.process.pid) - cpu_before

    def end(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            code = self.process.wait(timeout=EXIT_TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            raise MeasureError(f"the game did not end within {EXIT_TIMEOUT_SECONDS:.0f} s of SIGTERM")
        if code != 0:
            raise MeasureError(f"the game ended on SIGTERM with {code}, not 0")


# Name, unit, goal and format of each figure, in the order printed.
FIGURES = [
    ("window", "s", 0.10, "{:.3f}"),
    ("non-black", "s", 0.20, "{:.3f}"),
    ("menu", "s", 1.0, "{:.3f}"),
    ("cpu", "s/10 s", 0.3, "{:.2f}"),
    ("rss", "MiB", 100.0, "{:.1f}"),
    ("caret", "s/10 s", 1.0, "{:.2f}"),
]


def summarize(runs):
    """Per figure: its name, unit, goal, number format, median over the runs, each run's value, goal met."""
    rows = []
    for name, unit, goal, number in FIGURES:
        values = [run[name] for run in runs]
        median = statistics.median(values)
        rows.append((name, unit, goal, number, median, values, median <= goal))
    return rows


def print_runs(label, runs):
    print(f"{label}: {len(runs)} runs")
    for name, unit, goal, number, median, values, met in summarize(runs):
        verdict = "ok" if met else "MISSED"
        each = " ".join(number.format(value) for value in values)
        print(f"  {name:<10} {number.format(median):>8} {unit:<7} goal <= {number.format(goal):<6} {verdict:<6}"
              f"  runs: {each}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", help="the game's executable, with its ResourceLoader.xml and data beside it")
    parser.add_argument("--label", default="ombrion", help="the name printed above the figures")
    parser.add_argument("--runs", type=int, default=3, help="counted runs, after one that warms the file cache")
    arguments = parser.parse_args()
    if arguments.runs < 1:
        parser.error("--runs must be at least 1")

    runs = []
    try:
        display = Display()
        Run(arguments.program, display).measure()
        for _ in range(arguments.runs):
            runs.append(Run(arguments.program, display).measure())
    except MeasureError as error:
        print(f"{arguments.label}, run {len(runs) + 1}: {error}", file=sys.stderr)
        return 1
    print_runs(arguments.label, runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
