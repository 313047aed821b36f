"""Fixtures for driving cakeline through its control channel: a fresh folder per test."""

import os
import shutil
import tempfile

import pytest

from tessaril_control import Control

CAKELINE = os.environ.get("CAKELINE", "")


@pytest.fixture
def folder():
    """A fresh folder with the game's assets (so no other run's documents reach the test); short,
    since a socket's path is limited to 107 bytes."""
    path = tempfile.mkdtemp(prefix="tctl.", dir="/tmp")
    os.symlink(os.path.join(os.path.dirname(CAKELINE), "Assets"), os.path.join(path, "Assets"))
    yield path
    shutil.rmtree(path, ignore_errors=True)


def run_args(folder, *extra):
    return [CAKELINE, "--headless", "--folder", folder, *extra]


@pytest.fixture
def game(folder):
    """cakeline headless with its control channel, connected."""
    app = Control.launch(run_args(folder), os.path.join(folder, "c.sock"),
                         stdout=open(os.path.join(folder, "out.txt"), "wb"),
                         stderr=open(os.path.join(folder, "err.txt"), "wb"))
    with app:
        yield app
        if app.process.poll() is None:
            app.quit()
