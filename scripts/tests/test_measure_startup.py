"""The parts of scripts/measure-startup-run.py that turn what it reads into figures: black frames, CPU time from
/proc/<pid>/stat, and the medians held against their goals."""

import importlib.machinery
import os
import types
import unittest

# The script's name holds hyphens, so it is loaded from its path rather than imported.
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "measure-startup-run.py")
loader = importlib.machinery.SourceFileLoader("measure_startup_run", SCRIPT)
measure = types.ModuleType(loader.name)
loader.exec_module(measure)


def frame_of(pixels):
    """A one-row frame of 32-bit pixels given as (blue, green, red, pad) tuples."""
    return (len(pixels), 1, bytes(value for pixel in pixels for value in pixel))


class BlackFrameTest(unittest.TestCase):
    def test_only_colour_bytes_count(self):
        cases = [
            ("all zero", [(0, 0, 0, 0)] * 4, True),
            ("padding set, as some servers leave it", [(0, 0, 0, 255)] * 4, True),
            ("one blue byte", [(0, 0, 0, 0), (0, 0, 0, 0), (1, 0, 0, 0)], False),
            ("one green byte", [(0, 0, 0, 255), (0, 1, 0, 255)], False),
            ("one red byte, last pixel", [(0, 0, 0, 0)] * 7 + [(0, 0, 1, 0)], False),
        ]
        for name, pixels, black in cases:
            with self.subTest(name):
                self.assertEqual(measure.is_black(frame_of(pixels)), black)


class CpuTimeTest(unittest.TestCase):
    def stat_line(self, command, utime, stime):
        # Fields 1 to 17 of /proc/<pid>/stat: pid, (comm), state, ppid ... utime, stime, cutime, cstime.
        return f"4242 ({command}) S 1 4242 4242 0 -1 4194304 100 0 0 0 {utime} {stime} 7 9 20 0 3 0 55\n"

    def test_utime_and_stime_of_any_command_name(self):
        ticks = os.sysconf("SC_CLK_TCK")
        for command in ["ombrion", "a b) c (d", "))"]:
            with self.subTest(command):
                seconds = measure.cpu_seconds_of_stat(self.stat_line(command, 3 * ticks, 2 * ticks))
                self.assertAlmostEqual(seconds, 5.0)

    def test_own_process(self):
        # The figure of a live process agrees with what the kernel reports to the process itself.
        start = os.times()
        while os.times().user + os.times().system - start.user - start.system < 0.2:
            pass
        own = os.times()
        self.assertAlmostEqual(measure.cpu_seconds(os.getpid()), own.user + own.system, delta=0.05)


class SummaryTest(unittest.TestCase):
    def run_figures(self, window, cpu, board_cpu=0.4, rest_cpu=0.2):
        return {"window": window, "non-black": 0.1, "menu": 0.5, "cpu": cpu, "rss": 80.0, "caret": 0.5,
                "board cpu": board_cpu, "board rss": 100.0, "rest cpu": rest_cpu}

    def test_median_against_the_goal(self):
        runs = [self.run_figures(0.30, 0.3), self.run_figures(0.05, 9.0), self.run_figures(0.09, 0.2)]
        rows = {row[0]: row for row in measure.summarize(runs)}
        self.assertEqual(list(rows),
                         ["window", "non-black", "menu", "cpu", "rss", "caret", "board cpu", "board rss",
                          "rest cpu"])
        # The middle value, not the mean (0.147) nor the first run.
        self.assertAlmostEqual(rows["window"][4], 0.09)
        self.assertTrue(rows["window"][6])
        self.assertEqual(rows["window"][5], [0.30, 0.05, 0.09])
        # A median equal to the goal meets it.
        self.assertAlmostEqual(rows["cpu"][4], 0.3)
        self.assertTrue(rows["cpu"][6])

    def test_missed_goal(self):
        runs = [self.run_figures(0.11, 0.4), self.run_figures(0.12, 0.35)]
        rows = {row[0]: row for row in measure.summarize(runs)}
        self.assertFalse(rows["window"][6])
        self.assertFalse(rows["cpu"][6])
        self.assertTrue(rows["rss"][6])

    def test_board_figures_have_no_goal(self):
        runs = [self.run_figures(0.05, 0.2, board_cpu, board_cpu / 2) for board_cpu in (9.0, 0.3, 0.5)]
        rows = {row[0]: row for row in measure.summarize(runs)}
        self.assertAlmostEqual(rows["board cpu"][4], 0.5)
        self.assertAlmostEqual(rows["rest cpu"][4], 0.25)
        for name in ("board cpu", "rest cpu"):
            self.assertIsNone(rows[name][2])
            self.assertIsNone(rows[name][6])


if __name__ == "__main__":
    unittest.main()
