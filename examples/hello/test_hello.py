"""Tests of the hello app through its control channel, with pytest and the Python module that is
installed with the runtime (share/tessaril/python/tessaril_control.py):

    PYTHONPATH=~/tessaril/share/tessaril/python HELLO=hello-build/hello python3 -m pytest \\
        examples/hello/test_hello.py

Headless, the app's frames run only when a test steps them, so every run gives the same states.
Coordinates are window coordinates: the landscape screen's top-left corner is at (131, 30).
"""

import os
import shutil
import struct
import tempfile

import pytest

from tessaril_control import Control

HELLO = os.environ.get("HELLO", "hello-build/hello")
BUTTON = (226, 118)
NAME_FIELD = (267, 213)
ENTER = 13


@pytest.fixture
def folder():
    """A folder of the app's own (its Assets/ and a fresh Documents/)."""
    path = tempfile.mkdtemp(prefix="hello.", dir="/tmp")
    os.symlink(os.path.join(os.path.dirname(os.path.abspath(HELLO)), "Assets"),
               os.path.join(path, "Assets"))
    yield path
    shutil.rmtree(path, ignore_errors=True)


@pytest.fixture
def hello(folder):
    with Control.launch([HELLO, "--headless", "--folder", folder],
                        os.path.join(folder, "control.sock")) as app:
        yield app
        if app.process.poll() is None:
            app.quit()


def test_the_button_counts_its_presses(hello):
    hello.step(10)
    hello.tap(*BUTTON)
    state = hello.wait_for(lambda s: s["presses"] == 1, max_frames=5)
    assert state["frames"] <= 15
    hello.press(*BUTTON)
    hello.step(3)
    assert hello.state()["presses"] == 1  # a button counts at its release
    hello.release(*BUTTON)
    assert hello.state()["presses"] == 2


def test_the_ball_stays_inside_the_play_area(hello):
    hello.step(5)
    hello.press(511, 210)
    for x, y in ((560, 150), (600, 60)):
        hello.step(1)
        hello.move(x, y)
    hello.release(600, 60)
    hello.step(1)
    assert hello.state()["ball"] == {"x": 412, "y": 52}


def test_a_name_is_greeted_and_kept_at_the_exit(hello, folder):
    hello.step(5)
    hello.tap(*NAME_FIELD)
    hello.type_text("Ada")
    hello.char(ENTER)
    hello.step(1)
    assert hello.state()["greeting"] == "Hello, Ada!"

    shot = os.path.join(folder, "shot.png")
    hello.screenshot(shot)
    with open(shot, "rb") as png:
        header = png.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n"
    assert struct.unpack(">II", header[16:24]) == (480, 320)

    hello.quit()  # as the home button: AppExit saves the name
    assert hello.wait_exit() == 0
    with open(os.path.join(folder, "Documents", "name.txt")) as saved:
        assert saved.read().strip() == "Ada"
