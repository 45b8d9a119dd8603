#!/usr/bin/env python3
"""Checks the includes of every C++ file against the layers of the house.

    scripts/check-includes.py [repository root]

1. Modules look only down. LAYERS orders the module folders bottom up; no file includes a module above its own.
   Among the modules below it, a file includes only those its module links in its CMakeLists.txt: the
   kol_module PUBLIC and PRIVATE lists, with whatever those link PUBLIC in turn (as CMake passes them on).
   The module's tests/, testing/, bench/ and fuzz/ files may include what their programs link (see
   cmake/Modules.cmake): the tests also TEST_DEPENDS and the module's own testing library, the benchmarks the
   module's own testing library, the fuzz programs that library and the fuzz/ headers of the modules they link. A
   module's tests/ and bench/ files are its own; its testing/ helpers serve tests, benchmarks and fuzz programs
   only. CMakeLists.txt files that link a module above their own are reported too.
   Within a module whose sources lie in sub-folders (SUBFOLDERS), a sub-folder includes only itself and the
   sub-folders its entry names; each sub-folder the module's kol_module names under SOURCE_FOLDERS has an entry.
2. Each library in LIBRARIES is included only in the folders its entry names: SDL and X11 only in host/, each
   real third-party library only in the modules that call it, the test frameworks only in test folders.

Prints each violation as file:line: message and exits with 1 when there is any.
"""

import fnmatch
import os
import re
import subprocess
import sys
from dataclasses import dataclass, field


@dataclass(frozen=True)
class Layer:
    folder: str  # a module folder; "tools/*" stands for every folder directly under tools/
    only: tuple = ()  # when not empty: the only module folders below that this layer may use


# The module folders, bottom up. A module may include only modules of earlier entries (and only those its
# CMakeLists.txt links). A new module folder takes its place here before it builds.
LAYERS = [
    Layer("engine/core/base"),
    Layer("engine/core/pixels", only=("engine/core/base",)),
    Layer("engine/core/io"),
    Layer("engine/core/resources"),
    Layer("engine/core/app"),
    Layer("host/win", only=("engine/core/base",)),
    Layer("host/system", only=("engine/core/base",)),
    Layer("host/gl", only=("engine/core/base", "host/win")),
    Layer("host/sound", only=("engine/core/base",)),
    Layer("host/particles", only=("engine/core/base",)),
    Layer("host/*"),
    Layer("engine/platform"),
    Layer("engine/render"),
    Layer("engine/graphics"),
    Layer("engine/media"),
    Layer("engine/screens"),
    Layer("engine/ui"),
    Layer("engine/stdscreens"),
    Layer("engine/run"),
    Layer("game/rules"),
    Layer("game/state"),
    Layer("game/ui"),
    Layer("game/board"),
    Layer("game/modes"),
    Layer("game/construction"),
    Layer("game/playlog"),
    Layer("game/shell"),
    Layer("tools/*"),
]


# The modules whose sources lie in sub-folders (kol_module SOURCE_FOLDERS): each sub-folder with the sub-folders
# it may include, bottom up. The module's tests/, testing/, bench/ and fuzz/ files may include every one.
SUBFOLDERS = {
    "game/board": {
        "field": (),
        "cells": ("field",),
        "tools": ("field", "cells"),
        "screen": ("field", "cells"),
    },
}


@dataclass(frozen=True)
class Library:
    name: str
    headers: str  # a regular expression that an include path starts with
    where: tuple  # fnmatch patterns of the files that may include it ("*" crosses folders)


# Where each library may be included. Libraries not listed here (the C and C++ standard libraries, POSIX) may be
# included anywhere. The entries for libraries that no module includes yet (OpenGL, OpenAL, Ogg, Vorbis, Theora,
# FreeType) name the modules planned to call them; they are corrected when those modules arrive.
LIBRARIES = [
    Library("SDL", r"SDL2?/|SDL(_\w+)?\.h$", ("host/*",)),
    Library("X11", r"X11/", ("host/*", "engine/platform/tests/*")),
    Library("OpenGL through GLEW", r"GL/", ("engine/render/GL*", "engine/render/tests/GL*", "engine/render/bench/GL*",
                                         "host/gl/*")),
    Library("OpenAL", r"AL/", ("host/sound/*", "engine/media/*")),
    Library("Ogg", r"ogg/", ("host/sound/*", "engine/media/*", "tools/kolvideo/*", "tools/kolsound/*")),
    Library("Vorbis", r"vorbis/", ("host/sound/*", "engine/media/*", "tools/kolvideo/*", "tools/kolsound/*")),
    Library("Theora", r"theora/", ("engine/media/*", "tools/kolvideo/*")),
    Library("FreeType", r"ft2build\.h$|freetype2?/", ("engine/graphics/*", "tools/kolart/*")),
    Library("TinyXML", r"tiny(xml|str)\.h$", ("engine/core/io/*",)),
    Library("zlib", r"z(lib|conf)\.h$",
            ("engine/core/io/*", "tools/kolpack/*", "tools/particlegen/*", "engine/core/app/tests/*")),
    Library("stb", r"stb/|stb_\w+\.h$",
            ("engine/core/pixels/*", "engine/render/*", "host/d3d8/*", "tools/kolart/*",
             "engine/core/base/testing/ReferencePicture.cpp")),
    Library("librsvg", r"librsvg/", ("tools/kolart/*",)),
    Library("cairo", r"cairo(-\w+)?\.h$|cairo/", ("tools/kolart/*",)),
    Library("libpgf", r"libpgf/|PGF\w*\.h$", ("engine/render/*",)),
    Library("uuid", r"uuid/", ("engine/core/app/*",)),
    Library("libcurl", r"curl/", ("engine/run/*",)),
    Library("pixman", r"pixman(-1/|\.h$)", ("host/d3d8/bench/*",)),
    Library("libyuv", r"libyuv(/|\.h$)", ("engine/media/bench/*",)),
    Library("GoogleTest", r"gtest/|gmock/", ("*/tests/*", "*/testing/*", "tests/*")),
    Library("Google Benchmark", r"benchmark/", ("*/bench/*",)),
    Library("libFuzzer", r"fuzzer/", ("*/fuzz/*",)),
]

# The folders of a module whose files form programs or libraries of their own (cmake/Modules.cmake).
PARTS = ("tests", "testing", "bench", "fuzz")
SOURCE_SUFFIXES = (".cpp", ".h")
INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')


@dataclass
class Module:
    name: str
    folder: str
    cmake_file: str
    line: int
    public: list = field(default_factory=list)
    private: list = field(default_factory=list)
    test_depends: list = field(default_factory=list)
    source_folders: list = field(default_factory=list)


def layer_index(folder):
    """The position of a module folder in LAYERS, or None when it has none."""
    for index, layer in enumerate(LAYERS):
        if folder == layer.folder or (layer.folder.endswith("/*") and os.path.dirname(folder) == layer.folder[:-2]):
            return index
    return None


def layer_folder_of(path):
    """The folder of the LAYERS entry that a path lies in, if any (also for folders that do not exist yet)."""
    parts = path.split("/")
    for depth in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:depth])
        if layer_index(folder) is not None:
            return folder
    return None


def strip_cmake_comments(text):
    return re.sub(r"#[^\n]*", "", text)


def read_modules(root, cmake_files):
    """Every kol_module call of the tree, by target name."""
    modules = {}
    for cmake_file in cmake_files:
        with open(os.path.join(root, cmake_file), encoding="utf-8") as f:
            text = strip_cmake_comments(f.read())
        for match in re.finditer(r"\bkol_module\s*\(([^)]*)\)", text):
            words = match.group(1).split()
            module = Module(
                name=words[0],
                folder=os.path.dirname(cmake_file),
                cmake_file=cmake_file,
                line=text.count("\n", 0, match.start()) + 1,
            )
            lists = {
                "PUBLIC": module.public,
                "PRIVATE": module.private,
                "TEST_DEPENDS": module.test_depends,
                "SOURCE_FOLDERS": module.source_folders,
            }
            current = None
            for word in words[1:]:
                if word in lists:
                    current = lists[word]
                elif current is not None:
                    current.append(word)
            modules[module.name] = module
    return modules


class Graph:
    """The module targets and what each part of a module may include, as cmake/Modules.cmake links them.

    A target is a module name, "<module>_testing" for its testing library, or "<module>/<part>" for its tests/,
    bench/ and fuzz/ files, which no other part sees."""

    def __init__(self, modules):
        self.modules = modules
        self.by_folder = {module.folder: module for module in modules.values()}

    def module_of_target(self, target):
        if target in self.modules:
            return self.modules[target]
        if target.endswith("_testing"):
            return self.modules.get(target[: -len("_testing")])
        return None

    def linked(self, target, result=None):
        """The targets a program that links this target may include: itself and its PUBLIC links, transitively."""
        result = set() if result is None else result
        module = self.module_of_target(target)
        if module is None or target in result:
            return result
        result.add(target)
        links = module.public if target == module.name else [module.name] + module.test_depends
        for link in links:
            self.linked(link, result)
        return result

    def allowed(self, module, part):
        def linked_all(targets):
            return set().union(*(self.linked(t) for t in targets)) if targets else set()

        name = module.name
        if part == "testing":
            return self.linked(name + "_testing")
        if part == "bench":
            return self.linked(name) | self.linked(name + "_testing") | {name + "/bench"}
        main = {name} | linked_all(module.public + module.private)
        if part == "tests":
            return main | linked_all(module.test_depends) | self.linked(name + "_testing") | {name + "/tests"}
        if part == "fuzz":
            # Fuzz programs share the header-only helpers of the fuzz/ folders of the modules they link, and
            # build their fixtures with the module's own testing library, as the benchmarks do.
            return (main | {target + "/fuzz" for target in main if target in self.modules}
                    | self.linked(name + "_testing"))
        return main

    def locate(self, path):
        """The module a path lies in and the part of it: "" for the module's own sources."""
        parts = path.split("/")
        for depth in range(len(parts) - 1, 0, -1):
            module = self.by_folder.get("/".join(parts[:depth]))
            if module is not None:
                rest = parts[depth:]
                part = rest[0] if len(rest) > 1 and rest[0] in PARTS else ""
                return module, part
        return None, ""

    def target(self, module, part):
        if part == "":
            return module.name
        if part == "testing":
            return module.name + "_testing"
        return module.name + "/" + part


def list_sources(root):
    """The C++ files git tracks or would track (untracked files not ignored)."""
    output = subprocess.run(
        ["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        check=True,
        capture_output=True,
        text=True,
    ).stdout
    paths = sorted(set(p for p in output.split("\0") if p))
    return [p for p in paths if os.path.isfile(os.path.join(root, p))]


def read_includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, start=1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1) == "<", match.group(2)


def check_cmake_links(graph):
    for module in sorted(graph.modules.values(), key=lambda m: m.cmake_file):
        where = f"{module.cmake_file}:{module.line}"
        own = layer_index(module.folder)
        if own is None:
            yield f"{where}: module {module.folder} has no place in LAYERS of scripts/check-includes.py"
            continue
        for link in module.public + module.private + module.test_depends:
            linked = graph.module_of_target(link)
            if linked is None or linked is module:
                continue
            yield from layer_violations(where, f"{module.name} links {link}", module.folder, linked.folder)


def check_source_folders(graph):
    for module in sorted(graph.modules.values(), key=lambda m: m.cmake_file):
        where = f"{module.cmake_file}:{module.line}"
        order = SUBFOLDERS.get(module.folder, {})
        for folder in module.source_folders:
            if folder not in order:
                yield f"{where}: source folder {module.folder}/{folder} has no entry in SUBFOLDERS of scripts/check-includes.py"


def subfolder_of(module, path):
    """The sub-folder of a module's own sources that a path lies in, or None for the top folder and the parts."""
    rest = path[len(module.folder) + 1 :].split("/")
    if len(rest) < 2 or rest[0] in PARTS:
        return None
    return rest[0]


def check_subfolder_include(where, module, path, included):
    order = SUBFOLDERS.get(module.folder)
    own = subfolder_of(module, path)
    if order is None or own is None:
        return
    used = subfolder_of(module, included)
    if used is None or used == own or used in order.get(own, ()):
        return
    yield f"{where}: includes {included}: {module.folder}/{own} may use only {', '.join(order.get(own, ())) or 'itself'}"


def layer_violations(where, what, folder, used_folder):
    own = layer_index(folder)
    used = layer_index(used_folder)
    if own is None or used is None or used_folder == folder:
        return
    if used > own:
        yield f"{where}: {what}: {used_folder} is a layer above {folder}"
    elif LAYERS[own].only and used_folder not in LAYERS[own].only:
        yield f"{where}: {what}: {folder} may use only {', '.join(LAYERS[own].only)}"


def check_module_include(graph, where, path, included):
    module, part = graph.locate(path)
    if module is None:
        return
    used_folder = layer_folder_of(included)
    if used_folder is None:
        return
    if used_folder != module.folder:
        upward = list(layer_violations(where, f"includes {included}", module.folder, used_folder))
        if upward:
            yield from upward
            return
    used_module, used_part = graph.locate(included)
    if used_module is module and part == "":
        yield from check_subfolder_include(where, module, path, included)
    if used_module is None:
        yield f"{where}: includes {included}, but no module of {used_folder} exists"
        return
    target = graph.target(used_module, used_part)
    if target in graph.allowed(module, part):
        return
    if used_part in ("tests", "bench"):
        yield f"{where}: includes {included}: a module's {used_part}/ files are for its own {used_part}/ only"
    elif used_part == "fuzz":
        yield f"{where}: includes {included}: fuzz helpers are for fuzz/ only"
    elif used_part == "testing" and part == "":
        yield f"{where}: includes {included}: test helpers are for tests/, testing/, bench/ and fuzz/ only"
    else:
        lists = "TEST_DEPENDS" if part in ("tests", "testing", "fuzz") else "PUBLIC or PRIVATE"
        yield (
            f"{where}: includes {included}, but {module.cmake_file} does not link {target} "
            f"(kol_module {module.name} {lists})"
        )


def check_library_include(where, path, included):
    for library in LIBRARIES:
        if re.match(library.headers, included):
            if not any(fnmatch.fnmatchcase(path, pattern) for pattern in library.where):
                yield f"{where}: includes {included}: {library.name} belongs only in {', '.join(library.where)}"
            return


def check(root):
    files = list_sources(root)
    cmake_files = [f for f in files if os.path.basename(f) == "CMakeLists.txt"]
    graph = Graph(read_modules(root, cmake_files))
    yield from check_cmake_links(graph)
    yield from check_source_folders(graph)
    for path in files:
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        for number, angled, included in read_includes(root, path):
            where = f"{path}:{number}"
            yield from check_library_include(where, path, included)
            if not angled:
                yield from check_module_include(graph, where, path, included)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    violations = list(check(root))
    for violation in violations:
        print(violation)
    if violations:
        print(f"{len(violations)} include rule(s) broken; the rules are in scripts/check-includes.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
