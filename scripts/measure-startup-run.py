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
  cpu        CPU seconds (utime + stime of every thread, /proc/<pid>/stat) over 10 s of idle menu, starting four
             seconds after the menu's first frame (its opening, 1.6 s of walls, emblem, buttons and bars, and
             the glitter that follows it are not idle), the pointer parked inside the window away from the
             buttons, no input and no capture meanwhile;
  rss        VmRSS (/proc/<pid>/status) in MiB at the end of those 10 s;
  caret      CPU seconds over 10 s in the new player's name popup, whose edit field's caret blinks: the menu's
             "change player" button clicked (a fresh profile has no player, so the popup asks for a name), the
             10 s taken from one second after the popup's first frame;
  board cpu  CPU seconds over 10 s at the first adventure level at rest, reached by clicks as a player would:
             the offered name cleared, a name typed and Return (the menu shows again), "Adventure", "Zen" on
             the play-mode question (no time limit), a click into the story's page that the construction screen
             opens for a new player, "Play". Each click waits for the debug log's "TScreen activate. Id: <layout>"
             of the screen it leads to (and clicks again when none comes within a few seconds), then for the
             screen's opening. The 10 s start 2.5 s after the level's first how-to-play popup has opened over the
             built board; the popup is left open (it stands where each run's newly dealt board puts it, and Return
             does not close it), the pointer rests on the background right of the board, no input;
  board rss  VmRSS in MiB at the end of those 10 s;
  rest cpu   CPU seconds over 10 s at the same level at rest without any popup: its how-to-play popups clicked
             away off the board one after another (each until the log's "TScreen destroyed. Id: <layout>" of
             it, and the next one waited for a few seconds), then the 10 s from one second later, the pointer on
             the background right of the board, no input. What it costs is what the board's glints and sparkle
             change: the goal is 0.15 s with the software device at the layout's own size and 0.3 s scaled.

Then the game is ended in order with SIGTERM and must exit with 0. A first run warms the file cache and is not
counted; each figure printed is the median of the counted runs. The board's figures are printed without a goal
(the one of "rest cpu" depends on the renderer and the window's size).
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
# The menu's opening and the glitter after it, which the idle figure leaves out.
MENU_OPENING_SECONDS = 4.0
STEP_TIMEOUT_SECONDS = 60.0
EXIT_TIMEOUT_SECONDS = 30.0
ESCAPE_RETRY_SECONDS = 3.0
# A click or key whose screen has not answered in the log by then was given before the screen listened.
CLICK_RETRY_SECONDS = 3.0
# The seconds a screen is given to finish its opening (transitions, panels sliding in) before it is clicked.
OPENING_SECONDS = 1.5
# The seconds the level is given after its first how-to-play popup has opened before its CPU is measured.
BOARD_SETTLE_SECONDS = 1.0

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
REVERT_TO_PARENT = 2
CURRENT_TIME = 0
LSB_FIRST = 0
# Points of the screens' layouts (1024x768), which the window scales as a whole.
LAYOUT_SIZE = (1024, 768)
# The main menu's "Adventure" and "Change player" buttons.
ADVENTURE_BUTTON = (512, 298)
CHANGE_PLAYER_BUTTON = (894, 646)
# The play-mode question's "Zen" button (no time limit).
ZEN_BUTTON = (650, 523)
# Inside the story's page, which a click closes.
STORY_POINT = (512, 440)
# The construction screen's "Play" button, once its panel has slid in.
PLAY_BUTTON = (908, 658)
# Over the menu's background, clear of its buttons.
MENU_REST_POINT = (952, 108)
# Over the level's background right of the board, clear of the board, the panels and the popup.
BOARD_REST_POINT = (955, 380)
# Off the board, where a click closes a how-to-play popup.
OFF_BOARD_POINT = (60, 60)
# A how-to-play popup that follows a closed one opens within this many seconds.
NEXT_TUTORIAL_SECONDS = 3.0
# The new player's popup offers a name; BackSpace pressed this many times clears it before the name is typed.
NAME_FIELD_LENGTH = 16
PLAYER_NAME = "measure"

TIMED_MODE_LOG_TEXT = b"TScreen activate. Id: project/Popups/TimedMode"
CONSTRUCTION_LOG_TEXT = b"TScreen activate. Id: project/Screens/ConstructionUI"
STORY_LOG_TEXT = b"TScreen activate. Id: project/Popups/Story"
TUTORIAL_LOG_TEXT = b"TScreen activate. Id: project/Popups/Tutorial"
TUTORIAL_GONE_LOG_TEXT = b"TScreen destroyed. Id: project/Popups/Tutorial"
ADVENTURE_LOG_TEXT = b"TScreen activate. Id: project/Screens/Adventure"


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

    def move_pointer(self, window, point):
        """Puts the pointer on the window's pixel of the layout's point."""
        width, height = self.size(window)
        x = point[0] * width // LAYOUT_SIZE[0]
        y = point[1] * height // LAYOUT_SIZE[1]
        xlib.XWarpPointer(self.handle, 0, window, 0, 0, 0, 0, x, y)
        xlib.XSync(self.handle, 0)

    def click(self, window, point):
        self.move_pointer(window, point)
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
        self.step_started = 0.0

    def elapsed(self):
        return time.monotonic() - self.started

    def log_count(self, text):
        """How many times the game's debug log holds the text so far."""
        try:
            with open(os.path.join(self.home, LOG_PATH), "rb") as log:
                return log.read().count(text)
        except FileNotFoundError:
            return 0

    def log_has(self, text):
        return self.log_count(text) > 0

    def check_alive(self, waiting_for):
        if self.process.poll() is not None:
            raise MeasureError(f"the game exited with {self.process.returncode} while waiting for {waiting_for}")
        if time.monotonic() - self.step_started > STEP_TIMEOUT_SECONDS:
            raise MeasureError(f"no {waiting_for} within {STEP_TIMEOUT_SECONDS:.0f} s")

    def wait_for_log(self, text, count, waiting_for):
        """Waits until the log holds the text more than count times, then OPENING_SECONDS more."""
        self.step_started = time.monotonic()
        while self.log_count(text) <= count:
            self.check_alive(waiting_for)
            time.sleep(0.02)
        time.sleep(OPENING_SECONDS)

    def act_until_logged(self, act, text, waiting_for):
        """Acts (a click or a key) until the log holds the text once more than before, acting again when the
        log has not answered within CLICK_RETRY_SECONDS; then waits OPENING_SECONDS for the screen's opening."""
        count = self.log_count(text)
        self.step_started = time.monotonic()
        act()
        acted = time.monotonic()
        while self.log_count(text) <= count:
            self.check_alive(waiting_for)
            if time.monotonic() - acted > CLICK_RETRY_SECONDS:
                print(f"note: acted again for {waiting_for} after {CLICK_RETRY_SECONDS:.0f} s", file=sys.stderr)
                act()
                acted = time.monotonic()
            time.sleep(0.02)
        time.sleep(OPENING_SECONDS)

    def click_until_logged(self, window, point, text, waiting_for):
        self.act_until_logged(lambda: self.display.click(window, point), text, waiting_for)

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
        self.step_started = self.started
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
        self.display.move_pointer(window, MENU_REST_POINT)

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

        time.sleep(MENU_OPENING_SECONDS)
        idle_cpu = self.cpu_over_idle_seconds()
        rss = resident_mib(self.process.pid)
        self.check_alive("the idle menu")

        menu = self.capture(window, "the menu") or frame
        self.step_started = time.monotonic()
        self.display.click(window, CHANGE_PLAYER_BUTTON)
        frame = menu
        while frame is None or frame == menu:
            frame = self.capture(window, "the new player's popup")
        time.sleep(MENU_SETTLE_SECONDS)
        caret_cpu = self.cpu_over_idle_seconds()
        self.check_alive("the new player's popup")

        board_cpu, board_rss = self.measure_board(window)
        self.close_tutorials(window)
        rest_cpu = self.cpu_over_idle_seconds()
        self.check_alive("the first adventure level at rest")
        return {"window": window_seconds, "non-black": non_black_seconds, "menu": menu_seconds,
                "cpu": idle_cpu, "rss": rss, "caret": caret_cpu, "board cpu": board_cpu, "board rss": board_rss,
                "rest cpu": rest_cpu}

    def measure_board(self, window):
        """From the new player's popup to the first adventure level, as a player clicks there; then the CPU
        seconds over IDLE_SECONDS and the VmRSS of the level at rest, its first how-to-play popup open."""
        def type_name_and_return():
            for _ in range(NAME_FIELD_LENGTH):
                self.display.press_key(window, "BackSpace")
            for letter in PLAYER_NAME:
                self.display.press_key(window, letter)
            self.display.press_key(window, "Return")

        # The name taken, the menu shows again with the new player.
        self.act_until_logged(type_name_and_return, MENU_LOG_TEXT, "the menu after the new player's name")
        self.display.move_pointer(window, MENU_REST_POINT)
        self.click_until_logged(window, ADVENTURE_BUTTON, TIMED_MODE_LOG_TEXT, "the play-mode question")
        # The construction screen opens the story's first page for a new player by itself.
        stories = self.log_count(STORY_LOG_TEXT)
        self.click_until_logged(window, ZEN_BUTTON, CONSTRUCTION_LOG_TEXT, "the construction screen")
        self.wait_for_log(STORY_LOG_TEXT, stories, "the story's first page")
        self.click_until_logged(window, STORY_POINT, CONSTRUCTION_LOG_TEXT,
                                "the construction screen after the story")
        tutorials = self.log_count(TUTORIAL_LOG_TEXT)
        self.click_until_logged(window, PLAY_BUTTON, ADVENTURE_LOG_TEXT, "the first adventure level")
        self.display.move_pointer(window, BOARD_REST_POINT)
        # The board builds itself up, then the first how-to-play popup opens over it.
        self.wait_for_log(TUTORIAL_LOG_TEXT, tutorials, "the level's first how-to-play popup")
        time.sleep(BOARD_SETTLE_SECONDS)
        cpu = self.cpu_over_idle_seconds()
        rss = resident_mib(self.process.pid)
        self.check_alive("the first adventure level")
        return cpu, rss

    def close_tutorials(self, window):
        """Clicks the level's how-to-play popups away, one after another, until none follows; the pointer then
        rests on the background right of the board and the level is given BOARD_SETTLE_SECONDS."""
        while self.log_count(TUTORIAL_GONE_LOG_TEXT) < self.log_count(TUTORIAL_LOG_TEXT):
            self.click_until_logged(window, OFF_BOARD_POINT, TUTORIAL_GONE_LOG_TEXT, "a how-to-play popup's close")
            self.display.move_pointer(window, BOARD_REST_POINT)
            shown = self.log_count(TUTORIAL_LOG_TEXT)
            waited = time.monotonic()
            while self.log_count(TUTORIAL_LOG_TEXT) == shown and time.monotonic() - waited < NEXT_TUTORIAL_SECONDS:
                time.sleep(0.05)
        time.sleep(BOARD_SETTLE_SECONDS)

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


# Name, unit, goal (None for a figure printed without one) and format of each figure, in the order printed.
FIGURES = [
    ("window", "s", 0.10, "{:.3f}"),
    ("non-black", "s", 0.12, "{:.3f}"),
    ("menu", "s", 1.0, "{:.3f}"),
    ("cpu", "s/10 s", 0.3, "{:.2f}"),
    ("rss", "MiB", 100.0, "{:.1f}"),
    ("caret", "s/10 s", 1.0, "{:.2f}"),
    ("board cpu", "s/10 s", None, "{:.2f}"),
    ("board rss", "MiB", None, "{:.1f}"),
    ("rest cpu", "s/10 s", None, "{:.2f}"),
]


def summarize(runs):
    """Per figure: its name, unit, goal, number format, median over the runs, each run's value, goal met (None
    without a goal)."""
    rows = []
    for name, unit, goal, number in FIGURES:
        values = [run[name] for run in runs]
        median = statistics.median(values)
        met = None if goal is None else median <= goal
        rows.append((name, unit, goal, number, median, values, met))
    return rows


def print_runs(label, runs):
    print(f"{label}: {len(runs)} runs")
    for name, unit, goal, number, median, values, met in summarize(runs):
        if goal is None:
            verdict = f"{'no goal':<21}"
        else:
            verdict = f"goal <= {number.format(goal):<6} {'ok' if met else 'MISSED':<6}"
        each = " ".join(number.format(value) for value in values)
        print(f"  {name:<10} {number.format(median):>8} {unit:<7} {verdict}  runs: {each}")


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
