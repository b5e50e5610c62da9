#!/usr/bin/env python3
"""The layer checker on a small project of five layers built with the real vz800_layer: it passes
the project as drawn, and fails each link a CMake file adds beside the drawing.

usage: check_layers_test.py REPO_DIR [--cmake CMAKE] [unittest options]
"""
import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None

# The fixture's Qt: imported shared libraries standing for the real modules, as find_package
# declares them, with Widgets behind OpenGLWidgets.
TOP = """cmake_minimum_required(VERSION 3.25)
project(LayerFixture LANGUAGES CXX)
include({repo}/cmake/Vz800.cmake)
foreach(module Core Gui Widgets OpenGLWidgets)
    add_library(Qt6::${{module}} SHARED IMPORTED)
    set_target_properties(Qt6::${{module}} PROPERTIES
        IMPORTED_LOCATION /nowhere/libQt6${{module}}.so)
endforeach()
set_target_properties(Qt6::Gui PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Core)
set_target_properties(Qt6::Widgets PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Gui)
set_target_properties(Qt6::OpenGLWidgets PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Widgets)
foreach(layer core exam records analysis ui)
    add_subdirectory(src/${{layer}})
endforeach()
"""

LAYERS = {
    "core": "Qt6::Core",
    "exam": "vz800_core",
    "records": "vz800_exam vz800_core",
    "analysis": "vz800_exam Qt6::Gui",
    "ui": "vz800_records vz800_analysis Qt6::Widgets",
}

DRAWING = """# Fixture

```
ui        ──► records, analysis,
              Qt Widgets                  (the only one with Qt Widgets)
analysis  ──► exam, Qt Gui
records   ──► exam, core
exam      ──► core
core      ──► Qt Core
```
"""


class LayerChecker(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.source = pathlib.Path(cls.tmp.name) / "source"
        cls.build = pathlib.Path(cls.tmp.name) / "build"
        cls.write_project()
        subprocess.run([ARGS.cmake, "-S", cls.source, "-B", cls.build], check=True,
                       capture_output=True)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    @classmethod
    def write_project(cls):
        if cls.source.exists():
            shutil.rmtree(cls.source)
        (cls.source / "src").mkdir(parents=True)
        (cls.source / "CMakeLists.txt").write_text(TOP.format(repo=ARGS.repo))
        (cls.source / "ARCHITECTURE.md").write_text(DRAWING, encoding="utf-8")
        for layer, libs in LAYERS.items():
            folder = cls.source / "src" / layer
            folder.mkdir()
            (folder / f"{layer}.cpp").write_text(f"int {layer}_fixture() {{ return 0; }}\n")
            (folder / "CMakeLists.txt").write_text(
                f"vz800_layer({layer}\n    SOURCES {layer}.cpp\n    PUBLIC_LIBS {libs})\n")

    def setUp(self):
        self.write_project()

    def check(self, append=None, drawing=None):
        """The checker's exit status and lines after appending CMake text to layers' files and
        replacing lines of the drawing."""
        for layer, text in (append or {}).items():
            with open(self.source / "src" / layer / "CMakeLists.txt", "a") as f:
                f.write(text + "\n")
        text = DRAWING
        for old, new in (drawing or {}).items():
            self.assertIn(old, text)
            text = text.replace(old, new)
        (self.source / "ARCHITECTURE.md").write_text(text, encoding="utf-8")
        run = subprocess.run(
            [sys.executable, ARGS.repo / "tools" / "check_layers.py", self.source, self.build,
             "--cmake", ARGS.cmake], capture_output=True, text=True)
        self.assertEqual(run.stderr, "")
        return run.returncode, run.stdout.splitlines()

    def test_the_drawn_project_passes(self):
        self.assertEqual(self.check(), (0, []))

    def test_faults(self):
        cases = [
            ("a layer link beside vz800_layer",
             {"analysis": "target_link_libraries(vz800_analysis PUBLIC vz800_records)"}, {},
             ["vz800_analysis links vz800_records, which ARCHITECTURE.md does not draw"]),
            ("a private layer link beside vz800_layer",
             {"exam": "target_link_libraries(vz800_exam PRIVATE vz800_records)"}, {},
             ["vz800_exam links vz800_records, which ARCHITECTURE.md does not draw"]),
            ("Qt Widgets outside ui",
             {"records": "target_link_libraries(vz800_records PRIVATE Qt6::Widgets)"}, {},
             ["vz800_records links Qt6::Widgets, which ARCHITECTURE.md does not draw",
              "vz800_records reaches Qt6::Widgets; only app and ui may"]),
            ("Qt Widgets outside ui, drawn, through another module",
             {"records": "target_link_libraries(vz800_records PUBLIC Qt6::OpenGLWidgets)"},
             {"records   ──► exam, core": "records   ──► exam, core, Qt OpenGLWidgets"},
             ["vz800_records reaches Qt6::Widgets; only app and ui may"]),
            ("a drawn link CMake does not make", {},
             {"exam      ──► core": "exam      ──► core, Qt Gui"},
             ["ARCHITECTURE.md draws exam ──► Qt Gui, which vz800_exam does not link"]),
            ("a drawn arrow that points up",
             {"exam": "target_link_libraries(vz800_exam PUBLIC vz800_records)"},
             {"exam      ──► core": "exam      ──► core, records"},
             ["ARCHITECTURE.md: exam ──► records points up or sideways"]),
            ("a layer the drawing leaves out", {}, {"records   ──► exam, core\n": ""},
             ["ARCHITECTURE.md: ui ──► records, which has no line of its own",
              "src/records: a layer ARCHITECTURE.md does not draw"]),
        ]
        for name, append, drawing, expected in cases:
            with self.subTest(name):
                self.write_project()
                status, lines = self.check(append, drawing)
                self.assertEqual(status, 1)
                self.assertEqual(sorted(lines), sorted(expected))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("repo", type=pathlib.Path)
    parser.add_argument("--cmake", default="cmake")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
