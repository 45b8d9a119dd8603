"""Runs scripts/check-includes.py on small trees: one that keeps every rule, and one broken rule at a time."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-includes.py")

# A tree that keeps every rule: lower modules reached through PUBLIC links, a test helper through TEST_DEPENDS,
# a benchmark and a fuzz program using their module's own test helpers, a fuzz program using a linked module's fuzz
# helper, zlib where the table allows it, SDL in host/, X11 in the one test folder allowed to draw with Xlib.
CLEAN_TREE = {
    "engine/core/base/CMakeLists.txt": "kol_module(kol_core_base PUBLIC Threads::Threads)\n",
    "engine/core/base/Log.h": "#pragma once\n#include <string>\n",
    "engine/core/base/testing/TemporaryFolder.h": '#include "engine/core/base/Log.h"\n',
    "engine/core/io/CMakeLists.txt": (
        "# Streams.\n"
        "kol_module(kol_core_io PUBLIC kol_core_base PRIVATE ZLIB::ZLIB\n"
        "           TEST_DEPENDS kol_core_base_testing)\n"
    ),
    "engine/core/io/Stream.cpp": '#include <zlib.h>\n\n#include "engine/core/base/Log.h"\n',
    "engine/core/io/tests/StreamFixture.h": "#pragma once\n",
    "engine/core/io/tests/StreamTest.cpp": (
        "#include <gtest/gtest.h>\n"
        '#include "engine/core/base/testing/TemporaryFolder.h"\n'
        '#include "engine/core/io/Stream.h"\n'
        '#include "engine/core/io/tests/StreamFixture.h"\n'
    ),
    "engine/core/io/Stream.h": "#pragma once\n",
    "engine/core/io/testing/StreamDoubles.h": '#include "engine/core/io/Stream.h"\n',
    "engine/core/io/bench/StreamBench.cpp": (
        "#include <benchmark/benchmark.h>\n"
        '#include "engine/core/io/testing/StreamDoubles.h"\n'
    ),
    "engine/core/io/fuzz/ReadStream.cpp": '#include "engine/core/io/testing/StreamDoubles.h"\n',
    "engine/core/resources/CMakeLists.txt": "kol_module(kol_core_resources PUBLIC kol_core_io)\n",
    "engine/core/resources/Loader.cpp": '#include "engine/core/base/Log.h"\n#include "engine/core/io/Stream.h"\n',
    "engine/core/io/fuzz/FuzzXml.h": '#pragma once\n#include "engine/core/io/Stream.h"\n',
    "engine/core/resources/fuzz/Settings.cpp": '#include "engine/core/io/fuzz/FuzzXml.h"\n',
    "engine/core/app/CMakeLists.txt": "kol_module(kol_core_app PUBLIC kol_core_resources)\n",
    "engine/core/app/Player.h": "#pragma once\n",
    "host/win/CMakeLists.txt": "kol_module(host_win PUBLIC kol_core_base PRIVATE SDL2::SDL2)\n",
    "host/win/SdlDriver.cpp": '#include <SDL2/SDL.h>\n#include "engine/core/base/Log.h"\n',
    "engine/platform/CMakeLists.txt": (
        "kol_module(kol_platform PUBLIC host_win PRIVATE kol_core_resources TEST_DEPENDS X11::X11)\n"
    ),
    "engine/platform/Window.cpp": '#include "engine/core/io/Stream.h"\n#include "host/win/SdlDriver.h"\n',
    "engine/platform/tests/Painter.cpp": "#include <X11/Xlib.h>\n",
}

# One broken rule each: the files to add or replace, and where and what the report says.
BROKEN_TREES = [
    (
        "upward include",
        {"engine/core/base/Log.cpp": '#include <string>\n#include "engine/core/io/Stream.h"\n'},
        "engine/core/base/Log.cpp:2",
        "engine/core/io is a layer above engine/core/base",
    ),
    (
        "SDL outside host/",
        {"engine/platform/Monitor.cpp": "#include <SDL2/SDL.h>\n"},
        "engine/platform/Monitor.cpp:1",
        "SDL belongs only in host/*",
    ),
    (
        "zlib in a module that does not call it",
        {"engine/core/resources/Package.cpp": '#include "engine/core/io/Stream.h"\n#include <zlib.h>\n'},
        "engine/core/resources/Package.cpp:2",
        "zlib belongs only in",
    ),
    (
        "X11 in tests that do not draw",
        {"engine/core/io/tests/Draw.cpp": "#include <X11/Xlib.h>\n"},
        "engine/core/io/tests/Draw.cpp:1",
        "X11 belongs only in",
    ),
    (
        "a lower module the CMakeLists.txt does not link",
        {"engine/platform/Player.cpp": '#include "engine/core/app/Player.h"\n'},
        "engine/platform/Player.cpp:1",
        "engine/platform/CMakeLists.txt does not link kol_core_app",
    ),
    (
        "host/win beyond the base layer",
        {"host/win/Files.cpp": '#include "engine/core/io/Stream.h"\n'},
        "host/win/Files.cpp:1",
        "host/win may use only engine/core/base",
    ),
    (
        "a test helper in a module's own sources",
        {"engine/core/io/File.cpp": '#include "engine/core/base/testing/TemporaryFolder.h"\n'},
        "engine/core/io/File.cpp:1",
        "test helpers are for tests/, testing/, bench/ and fuzz/ only",
    ),
    (
        "a test helper that the fuzz program's testing library does not link",
        {"engine/core/resources/fuzz/ReadStream.cpp": '#include "engine/core/io/testing/StreamDoubles.h"\n'},
        "engine/core/resources/fuzz/ReadStream.cpp:1",
        "engine/core/resources/CMakeLists.txt does not link kol_core_io_testing (kol_module kol_core_resources "
        "TEST_DEPENDS)",
    ),
    (
        "another module's tests/ file",
        {"engine/core/resources/tests/LoaderTest.cpp": '#include "engine/core/io/tests/StreamFixture.h"\n'},
        "engine/core/resources/tests/LoaderTest.cpp:1",
        "a module's tests/ files are for its own tests/ only",
    ),
    (
        "a fuzz helper in a module's own sources",
        {"engine/core/resources/Settings.cpp": '#include "engine/core/io/fuzz/FuzzXml.h"\n'},
        "engine/core/resources/Settings.cpp:1",
        "fuzz helpers are for fuzz/ only",
    ),
    (
        "GoogleTest outside tests",
        {"engine/core/io/Check.cpp": "#include <gtest/gtest.h>\n"},
        "engine/core/io/Check.cpp:1",
        "GoogleTest belongs only in",
    ),
    (
        "a CMakeLists.txt that links upward",
        {"engine/core/base/CMakeLists.txt": "\nkol_module(kol_core_base PRIVATE kol_core_io)\n"},
        "engine/core/base/CMakeLists.txt:2",
        "kol_core_base links kol_core_io: engine/core/io is a layer above engine/core/base",
    ),
    (
        "a module with no place in the layers",
        {"engine/extra/CMakeLists.txt": "kol_module(kol_extra PUBLIC kol_core_base)\n"},
        "engine/extra/CMakeLists.txt:1",
        "module engine/extra has no place in LAYERS",
    ),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        subprocess.run(["git", "init", "-q", root], check=True)
        return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


class CheckIncludesTest(unittest.TestCase):
    def test_tree_that_keeps_every_rule_passes(self):
        result = run_check(CLEAN_TREE)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.returncode, 0)

    def test_each_broken_rule_is_reported_at_its_line(self):
        for name, changes, where, message in BROKEN_TREES:
            with self.subTest(name):
                result = run_check({**CLEAN_TREE, **changes})
                self.assertEqual(result.returncode, 1)
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), 1, result.stdout)
                self.assertTrue(lines[0].startswith(where + ": "), lines[0])
                self.assertIn(message, lines[0])


if __name__ == "__main__":
    unittest.main()
