"""The control channel driven from Python: a round of the game, determinism against the journal,
bad requests, the socket file, and clients that go away."""

import json
import os
import socket
import stat
import subprocess

import pytest

from conftest import run_args
from tessaril_control import Control, ControlError

# Window coordinates of the game's controls in landscape (screen origin at 131, 30).
NEW_GAME = (391, 70)
READY_START = (171, 295)
BASE_2 = (273, 73)
CREAM_1 = (343, 73)
TOPPING_3 = (463, 123)

# One round: each tap follows the frame it is stamped with, as in the level journey's journal.
ROUND = [(30, NEW_GAME), (40, READY_START), (487, BASE_2), (558, CREAM_1), (625, TOPPING_3)]
SERVED_BY = 700


def play_round(app, states_at=()):
    """Plays ROUND through the channel; returns {frame: state} for the frames asked for."""
    seen = {}
    frames = sorted(set([f for f, _ in ROUND] + list(states_at) + [SERVED_BY]))
    taps = dict(ROUND)
    for frame in frames:
        app.step(frame - app.frame())
        if frame in states_at:
            seen[frame] = app.state()
        if frame in taps:
            assert app.tap(*taps[frame]) == frame
    return seen


def test_a_round_to_a_served_cake(game):
    assert game.frame() == 0
    assert game.step(30) == 30
    assert game.state()["screen"] == "MainMenu"

    game.tap(*NEW_GAME)
    game.step(10)
    assert game.state()["screen"] == "Ready"

    game.tap(*READY_START)
    game.step(487 - 40)
    state = game.state()
    assert (state["screen"], state["ordersServed"], state["cakesActive"]) == ("Round", 0, 0)

    game.tap(*BASE_2)
    game.step(558 - 487)
    cake = game.state()["cakes"][0]
    assert (cake["active"], cake["baseKind"], cake["creamKind"]) == (1, 2, 0)

    game.tap(*CREAM_1)
    game.step(625 - 558)
    cake = game.state()["cakes"][0]
    assert (cake["baseKind"], cake["creamKind"], cake["toppingKind"]) == (2, 1, 0)

    game.tap(*TOPPING_3)
    state = game.wait_for(lambda s: s["ordersServed"] == 1, max_frames=100)
    assert state["score"] == 500
    assert (state["lives"], state["failCount"]) == (5, 0)
    assert state["cakes"][0]["verdict"] == 1
    assert game.frame() < SERVED_BY


def test_the_same_states_and_screens_as_the_journal(game, folder):
    frames = (40, 500, 600, SERVED_BY)
    live = play_round(game, states_at=frames)
    game.screenshot(os.path.join(folder, "live.png"))

    journal = os.path.join(folder, "round.journal")
    with open(journal, "w") as out:
        out.writelines(f"{f} tap {x} {y}\n" for f, (x, y) in ROUND)
    replay_folder = os.path.join(folder, "replay")
    os.mkdir(replay_folder)
    os.symlink(os.path.join(folder, "Assets"), os.path.join(replay_folder, "Assets"))
    args = run_args(replay_folder, "--replay", journal, "--frames", str(SERVED_BY),
                    "--screenshot", os.path.join(folder, "replay.png"))
    for f in frames:
        args += ["--state-at", f"{f}:{folder}/at{f}.json"]
    subprocess.run(args, check=True, capture_output=True)

    for f in frames:
        with open(f"{folder}/at{f}.json") as replayed:
            assert live[f] == json.load(replayed), f"the states differ at frame {f}"
    with open(os.path.join(folder, "live.png"), "rb") as a, \
            open(os.path.join(folder, "replay.png"), "rb") as b:
        assert a.read() == b.read()


BAD_REQUESTS = [
    ("nope", "not a JSON object: expected '{' at byte 1"),
    ('{"do":"tap","x":1', "not a JSON object: expected ',' or '}' at byte 18"),
    ('{"do":"tap"} extra', "not a JSON object: unexpected text after the object at byte 14"),
    ('{"do":"tap","x":[1]}', "not a JSON object: nested objects and arrays are not taken at byte 17"),
    ('{"do":"frame","do":"frame"}', "not a JSON object: the field 'do' comes twice at byte 15"),
    ('{"do":"tap","x":01,"y":1}', "not a JSON object: a number may not start with 0 at byte 17"),
    ("[]", "not a JSON object: expected '{' at byte 1"),
    ("{}", "missing field 'do'"),
    ('{"do":5}', "field 'do' must be a string"),
    ('{"do":"jump"}', "unknown request 'jump'"),
    ('{"do":"tap","x":1}', "missing field 'y'"),
    ('{"do":"tap","x":"1","y":1}', "field 'x' must be a whole number"),
    ('{"do":"tap","x":1.5,"y":1}', "field 'x' must be a whole number"),
    ('{"do":"tap","x":10001,"y":1}', "field 'x' must be between -10000 and 10000"),
    ('{"do":"tap","x":1,"y":1,"z":1}', "unknown field 'z' for tap"),
    ('{"do":"press","x":1,"y":1,"clicks":3}', "field 'clicks' must be between 1 and 2"),
    ('{"do":"char","code":256}', "field 'code' must be between 0 and 255"),
    ('{"do":"char","code":65,"shift":2}', "field 'shift' must be between 0 and 1"),
    ('{"do":"step","frames":0}', "field 'frames' must be between 1 and 1000000"),
    ('{"do":"step","frame":5}', "unknown field 'frame' for step"),
    ('{"do":"wait"}', "missing field 'frame'"),
    ('{"do":"wait","frame":-1}', "field 'frame' must be between 0 and 100000000"),
    ('{"do":"wait","frame":9,"timeout_ms":0}', "frame 9 was not reached within 0 ms (the frame is 5)"),
    ('{"do":"screenshot"}', "missing field 'path'"),
    ('{"do":"screenshot","path":""}', "field 'path' must be a file name"),
    ('{"do":"screenshot","path":"/nonexistent/a.png"}', "cannot write '/nonexistent/a.png'"),
    ('{"do":"screenshot","path":"a.png","window":1}', "field 'window' must be true or false"),
    ('{"do":"tilt","x":10,"y":10}',
     "(10, 10) is not on the accelerometer pad (the square of 144 pixels around 659, 90)"),
    ('{"do":"frame","x":1}', "unknown field 'x' for frame"),
]


def test_bad_requests_are_answered_and_change_nothing(game):
    game.step(5)
    before = game.state()
    for line, error in BAD_REQUESTS:
        assert game.raw(line) == {"ok": False, "error": error}, line
    assert game.state() == before
    assert game.frame() == 5
    # The app goes on as usual.
    game.step(25)
    game.tap(*NEW_GAME)
    game.step(10)
    assert game.state()["screen"] == "Ready"


def test_a_line_of_a_megabyte_gets_one_error_and_the_next_line_is_read(game):
    game._socket.sendall(b'{"do":"frame","pad":"' + b"x" * (1 << 20) + b'"}\n{"do":"frame"}\n')
    assert json.loads(game._read_line()) == {
        "ok": False, "error": "the request is longer than 65536 bytes"}
    assert json.loads(game._read_line()) == {"ok": True, "frame": 0, "paused": False}


def test_a_client_that_leaves_mid_line_changes_nothing(game, folder):
    game.step(30)
    before = game.state()
    path = os.path.join(folder, "c.sock")
    # A client that waits for the channel sends half a request and leaves.
    waiting = socket.socket(socket.AF_UNIX)
    waiting.connect(path)
    waiting.sendall(b'{"do":"step","frames":5}')
    waiting.close()
    # The client that holds the channel leaves in the middle of a tap.
    game._socket.sendall(b'{"do":"tap","x":391,')
    game._socket.close()
    again = Control(path)
    game._socket = again._socket  # the fixture ends the app through it
    assert again.frame() == 30
    assert again.state() == before
    again.tap(*NEW_GAME)
    again.step(10)
    assert again.state()["screen"] == "Ready"


def test_the_socket_is_private_and_goes_with_the_app(game, folder):
    path = os.path.join(folder, "c.sock")
    mode = os.stat(path).st_mode
    assert stat.S_ISSOCK(mode)
    assert stat.S_IMODE(mode) == 0o600
    game.quit()
    assert game.wait_exit() == 0
    assert not os.path.exists(path)


def start_refused(folder, path):
    run = subprocess.run(run_args(folder, "--control", path), capture_output=True, text=True,
                         timeout=60)
    return run.returncode, run.stderr.strip().splitlines()[-1]


def test_what_lies_at_the_path_already(folder):
    # A file that is not a socket is refused and left as it is.
    plain = os.path.join(folder, "plain")
    with open(plain, "w") as out:
        out.write("keep me")
    assert start_refused(folder, plain) == (
        2, f"cakeline: --control: '{plain}' exists and is not a socket; it is left as it is")
    with open(plain) as kept:
        assert kept.read() == "keep me"

    # A socket some other program listens on is refused.
    live = os.path.join(folder, "live.sock")
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(live)
    listener.listen(1)
    try:
        assert start_refused(folder, live) == (
            2, f"cakeline: --control: another program listens on '{live}'")
    finally:
        listener.close()

    # A stale socket (its program is gone) is replaced.
    stale = os.path.join(folder, "stale.sock")
    gone = socket.socket(socket.AF_UNIX)
    gone.bind(stale)
    gone.close()
    with Control.launch(run_args(folder), stale, stderr=subprocess.DEVNULL) as app:
        assert app.step(3) == 3
        app.quit()
        assert app.wait_exit() == 0


def test_frames_runs_only_on_step_and_ends_at_frames(folder):
    path = os.path.join(folder, "c.sock")
    state = os.path.join(folder, "end.json")
    with Control.launch(run_args(folder, "--frames", "40", "--state", state), path,
                        stderr=subprocess.DEVNULL) as app:
        assert app.frame() == 0
        assert app.raw('{"do":"wait","frame":1,"timeout_ms":50}') == {
            "ok": False, "error": "frame 1 was not reached within 50 ms (the frame is 0)"}
        assert app.step(30) == 30
        assert app.pause() == 30 and app.paused()
        assert app.step(10) == 40
        assert app.wait_exit() == 0
    with open(state) as end:
        assert json.load(end)["screen"] == "MainMenu"


def test_quit_and_home_end_the_app_through_its_exit_path(folder):
    for how in ("quit", "home"):
        path = os.path.join(folder, f"{how}.sock")
        with Control.launch(run_args(folder), path, stderr=subprocess.DEVNULL) as app:
            app.step(5)
            assert app.request(how)["frame"] == 5
            assert app.wait_exit() == 0
            assert not os.path.exists(path)
