"""Drives a running Tessaril app through its control channel (``--control PATH``).

Plain standard library. One request a line as JSON, one JSON answer a line::

    from tessaril_control import Control

    with Control.launch(["./hello", "--headless"], "/tmp/hello.sock") as app:
        app.step(10)
        app.tap(226, 118)
        state = app.wait_for(lambda s: s["presses"] == 1, max_frames=30)
        app.screenshot("/tmp/hello.png")
        app.quit()

Coordinates are window coordinates, as in journals. Headless, frames run only on ``step``;
in the window the clock runs by itself unless paused.
"""

import json
import os
import socket
import subprocess
import time

__all__ = ["Control", "ControlError"]

_CONNECT_TIMEOUT_S = 10.0
_CONNECT_RETRY_S = 0.02
_EXIT_TIMEOUT_S = 10.0
_POLL_INTERVAL_S = 0.02


class ControlError(Exception):
    """An error answer of the app (``{"ok": false, "error": ...}``) or a lost connection."""


class Control:
    """One connection to an app's control channel."""

    def __init__(self, path, timeout=_CONNECT_TIMEOUT_S, process=None):
        """Connects to the socket at ``path``, waiting up to ``timeout`` seconds for it to
        appear (the app makes it once it has started)."""
        self.process = process
        self._buffer = b""
        deadline = time.monotonic() + timeout
        while True:
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                sock.connect(path)
                break
            except OSError as error:
                sock.close()
                if process is not None and process.poll() is not None:
                    raise ControlError(
                        f"the app ended with status {process.returncode} before {path} opened"
                    ) from error
                if time.monotonic() >= deadline:
                    raise ControlError(f"no control channel at {path}: {error}") from error
                time.sleep(_CONNECT_RETRY_S)
        self._socket = sock

    @classmethod
    def launch(cls, command, path, timeout=_CONNECT_TIMEOUT_S, **popen_args):
        """Starts ``command`` (a list) with ``--control path`` added and connects to it."""
        process = subprocess.Popen(list(command) + ["--control", path], **popen_args)
        try:
            return cls(path, timeout=timeout, process=process)
        except ControlError:
            process.kill()
            process.wait()
            raise

    # ---- the connection ----

    def request(self, do, **fields):
        """Sends one request and returns its answer as a dict; raises ControlError on an error
        answer."""
        answer = self.raw(json.dumps(dict(do=do, **fields)))
        if not answer.get("ok"):
            raise ControlError(answer.get("error", "no error text"))
        return answer

    def raw(self, line):
        """Sends one line as it is (a line end is added) and returns the answer, parsed."""
        self._socket.sendall(line.encode() + b"\n")
        return json.loads(self._read_line())

    def _read_line(self):
        while b"\n" not in self._buffer:
            chunk = self._socket.recv(65536)
            if not chunk:
                raise ControlError("the app closed the control channel")
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        return line.decode()

    def close(self):
        """Closes the connection; a launched app is then waited for (see ``wait_exit``)."""
        self._socket.close()
        if self.process is not None and self.process.poll() is None:
            self.wait_exit()

    def wait_exit(self, timeout=_EXIT_TIMEOUT_S):
        """Waits for a launched app to end and returns its exit status."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise ControlError("the app did not end in time; it was killed") from None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process is not None and self.process.poll() is None and exc[0] is not None:
            self.process.kill()
        self.close()
        return False

    # ---- input: each answer names the frame the input followed ----

    def tap(self, x, y):
        return self.request("tap", x=x, y=y)["frame"]

    def press(self, x, y, clicks=1):
        fields = {"clicks": clicks} if clicks != 1 else {}
        return self.request("press", x=x, y=y, **fields)["frame"]

    def move(self, x, y):
        return self.request("move", x=x, y=y)["frame"]

    def release(self, x, y):
        return self.request("release", x=x, y=y)["frame"]

    def char(self, code, shift=0):
        return self.request("char", code=code, shift=shift)["frame"]

    def type_text(self, text):
        """One character message per character (Latin-1 codes)."""
        for c in text:
            self.char(ord(c))

    def home(self):
        return self.request("home")["frame"]

    def rotate(self):
        return self.request("rotate")["frame"]

    def tilt(self, x=None, y=None):
        """Holds the accelerometer pad at window point (x, y); with no point, lets it go."""
        if x is None and y is None:
            return self.request("tilt")["frame"]
        return self.request("tilt", x=x, y=y)["frame"]

    # ---- the frame clock ----

    def pause(self):
        return self.request("pause")["frame"]

    def resume(self):
        return self.request("resume")["frame"]

    def step(self, frames=1):
        """Runs ``frames`` frames (headless or paused: now; in the running window: waits for
        them) and returns the frame reached."""
        return self.request("step", frames=frames)["frame"]

    def wait(self, frame, timeout_ms=10000):
        return self.request("wait", frame=frame, timeout_ms=timeout_ms)["frame"]

    def frame(self):
        return self.request("frame")["frame"]

    def paused(self):
        return self.request("frame")["paused"]

    # ---- looking at the app ----

    def state(self):
        """The app's state object, as ``--state`` writes it."""
        return self.request("state")["state"]

    def screenshot(self, path, window=False):
        """Writes the application screen (or, with window=True, the whole window) as PNG."""
        return self.request("screenshot", path=os.fspath(path), window=window)["frame"]

    def wait_for(self, predicate, max_frames=300, every=1, timeout=None):
        """Returns the first state for which ``predicate(state)`` is true.

        Without ``timeout`` the frames are stepped ``every`` at a time, at most ``max_frames``
        of them (headless, or a paused window). With ``timeout`` (seconds) the state is read
        while the window's clock runs by itself. Raises ControlError with the last state when
        the predicate never held."""
        state = self.state()
        if timeout is None:
            ran = 0
            while not predicate(state):
                if ran >= max_frames:
                    raise ControlError(f"not reached within {max_frames} frames: {state}")
                self.step(min(every, max_frames - ran))
                ran += every
                state = self.state()
            return state
        deadline = time.monotonic() + timeout
        while not predicate(state):
            if time.monotonic() >= deadline:
                raise ControlError(f"not reached within {timeout} s: {state}")
            time.sleep(_POLL_INTERVAL_S)
            state = self.state()
        return state

    def quit(self):
        """Ends the app as the home button does (AppExit runs, documents are saved)."""
        return self.request("quit")["frame"]
