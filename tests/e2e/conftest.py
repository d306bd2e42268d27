"""Fixtures of the end-to-end tests: the display (the caller's, or a private
Xvfb), a typist for real key presses, fresh Wine prefixes made a few ahead,
and `e2e`, one scenario's prefix with the program, the robot and the
snapshots. A failure shows the robot's last lines, the program's output and
the screenshot taken when the robot failed."""

import os
import shutil
import subprocess
from pathlib import Path

import pytest

from harness import snapshot
from harness.install import CheckFailed, Product
from harness.tables import SCENARIOS
from harness.wine import (ROOT, Program, PrefixPool, Typist, drop_prefix, flush_prefix, reg,
                          screenshot, start_display, wine, winpath)

FIGURES = []  # "NAME: LABEL: ..." lines of the robot's stopwatch


class TestBed:
    """What every scenario shares: the build, the work directory, the display."""

    def __init__(self):
        self.build = Path(os.environ.get("TARN_WINDOWS_BUILD", ROOT / "build" / "windows"))
        self.work = self.build / "e2e"
        self.robot = self.build / "tests/e2e/robot.exe"
        self.setup = self.build / "setup/SetupProg.exe"
        self.setup_custom = self.build / "setup/SetupProgCustom.exe"
        self.fixture = self.build / "tests/e2e/robot_fixture.exe"
        self.product = Product(self.build)
        for needed in (self.robot, self.setup, self.setup_custom, self.fixture):
            if not needed.is_file():
                raise pytest.UsageError(f"e2e: {needed} is missing: build the windows preset first")


class Scenario:
    """One scenario: a fresh prefix, the program it drives, the robot's
    scripts (scenarios/NAME.robot, or steps the test writes), and the
    snapshots of the prefix before and after."""

    def __init__(self, bed, prefix, name):
        self.bed = bed
        self.prefix = Path(prefix)
        self.c = self.prefix / "drive_c"
        self.name = name
        self.robot_log = bed.work / f"{name}.robot.log"
        self.program_log = bed.work / f"{name}.program.log"
        self.failure_png = bed.work / f"{name}.failure.png"
        self.work = bed.work
        self.program = None
        self.env = None
        self.before = None
        self._cleanups = []

    # Set-up helpers.
    def at_exit(self, action):
        """An action run when the scenario ends, also after a failure."""
        self._cleanups.append(action)

    def figure(self, text):
        """A measured figure, printed after the verdicts."""
        FIGURES.append(f"{self.name}: {text}")

    def make_immutable(self, path):
        """chattr +i, which stops root too; undone when the scenario ends,
        also after a failure (and by make_mutable before a check)."""
        subprocess.run(["chattr", "+i", path], check=True)
        self.at_exit(lambda: subprocess.run(["chattr", "-i", path], stderr=subprocess.DEVNULL))

    def make_mutable(self, path):
        subprocess.run(["chattr", "-i", path], check=True)

    def wine(self, *args):
        return wine(self.prefix, *args)

    def reg(self, *args):
        return reg(self.prefix, *args)

    def snapshot_before(self):
        """The prefix before the run, after one Wine session, so that what
        Wine itself renews in every session (its device keys) is in it."""
        self.reg("query", r"HKLM\Software", "/ve")
        self.before = snapshot.take(self.prefix)

    def script(self, suffix, steps):
        """The robot's script: the scenario's file, or the steps given."""
        if steps is None:
            return SCENARIOS / f"{self.name}{suffix}.robot"
        path = self.bed.work / f"{self.name}{suffix}.robot"
        path.write_text(steps if isinstance(steps, str) else "\n".join(steps) + "\n")
        return path

    def _robot(self, script, log):
        robot = Program(self.prefix, log, self.bed.robot, ["-f", winpath(script)], self.env)
        status = robot.wait(300)
        if status is None:
            robot.stop()
        return status == 0

    def _fail(self, problem):
        if problem == "the robot failed":
            screenshot(os.environ["DISPLAY"], self.failure_png)
        raise AssertionError(f"{self.name}: {problem}")

    def _ended(self, expected):
        status = self.program.wait(15)
        if status is None:
            self._fail("the program did not end")
        if status != expected % 256:
            self._fail(f"the program ended with status {status}, not {expected}")

    def run(self, program, expected=0, args=(), steps=None, then_steps=None, between=None,
            env=None):
        """Starts the program with its arguments and runs the robot's script
        on it; the program must then end with the expected status. Where a
        second script is there (NAME.then.robot, or then_steps), it runs once
        the program has ended and between(self) has changed the prefix from
        outside. env: variables added to the program's and the robot's
        environment (what the robot starts inherits them)."""
        script = self.script("", steps)
        then_script = self.script(".then", then_steps)
        self.env = env
        self.program = Program(self.prefix, self.program_log, program, [str(a) for a in args], env)
        if not self._robot(script, self.robot_log):
            self._fail("the robot failed")
        if then_script.is_file():
            self._ended(expected)
            if between:
                flush_prefix(self.prefix)
                between(self)
            ok = self._robot(then_script, self.robot_log.with_suffix(".then.log"))
            with open(self.robot_log, "ab") as log:
                log.write(self.robot_log.with_suffix(".then.log").read_bytes())
            if not ok:
                self._fail("the robot failed")
        else:
            self._ended(expected)
        for line in self.robot_log.read_text(errors="replace").splitlines():
            if line.startswith("figure: "):
                FIGURES.append(f"{self.name}: {line[len('figure: '):]}")

    # Checks of the prefix against its snapshot before.
    def differences(self):
        """Every line by which the prefix differs from its snapshot before."""
        assert self.before is not None, "no snapshot before: call snapshot_before() first"
        diff = snapshot.differences(self.before, self.prefix)
        (self.bed.work / f"{self.name}.diff").write_text("\n".join(diff) + "\n")
        return diff

    def check_prefix_unchanged(self, *allowed):
        """Nothing of the product anywhere: the prefix exactly as before
        apart from what the patterns allow. Returns the differences."""
        diff = self.differences()
        left = snapshot.unexpected(diff, allowed)
        if left:
            raise CheckFailed("the prefix differs from before:\n" + "\n".join(left))
        return diff

    def check_prefix_restored(self, *allowed):
        """After an installation and its removal: the prefix as before, apart
        from the uninstaller's leftovers (it is scheduled for removal when
        Windows restarts) and what the patterns allow."""
        diff = self.check_prefix_unchanged(*snapshot.UNINSTALL_LEFTOVERS, *allowed)
        if "+ f ./windows/untarn.exe" not in diff or not any(
                "PendingFileRenameOperations" in line for line in diff):
            raise CheckFailed("the uninstaller is not scheduled for removal")
        return diff

    def close(self):
        if self.program:
            self.program.stop()
        for action in reversed(self._cleanups):
            try:
                action()
            except Exception as e:  # every clean-up runs, whatever the one before did
                print(f"e2e: a clean-up of {self.name} failed: {e}")

    def tails(self):
        """The robot's last lines and the program's, for a failure report."""
        def tail(path, n):
            try:
                return "\n".join(path.read_text(errors="replace").splitlines()[-n:])
            except OSError:
                return "(none)"
        parts = [f"--- robot ({self.robot_log}):\n{tail(self.robot_log, 60)}",
                 f"--- program ({self.program_log}):\n{tail(self.program_log, 20)}"]
        if self.failure_png.exists():
            parts.append(f"--- screen: {self.failure_png}")
        return "\n".join(parts)


@pytest.fixture(scope="session")
def bed(request):
    test_bed = TestBed()
    shutil.rmtree(test_bed.work, ignore_errors=True)
    test_bed.work.mkdir(parents=True)
    xvfb = None
    if not os.environ.get("DISPLAY"):
        os.environ["DISPLAY"], xvfb = start_display()
    typist = Typist(test_bed.work / "keys")
    os.environ["TARN_ROBOT_KEYS"] = winpath(typist.directory)
    # The robot starts these again for the scenarios that reinstall.
    os.environ["TARN_SETUP_PROGRAM"] = winpath(test_bed.setup)
    os.environ["TARN_CUSTOM_SETUP_PROGRAM"] = winpath(test_bed.setup_custom)
    os.environ["TARN_QUILLNOTE_SETUP"] = winpath(test_bed.build / "products/quillnote/SetupProg.exe")
    test_bed.pool = PrefixPool(test_bed.work, request.config.prefixes_needed)
    yield test_bed
    test_bed.pool.close()
    typist.stop()
    if xvfb:
        xvfb.kill()
        xvfb.wait()


def scenario_name(item):
    """The scenario a test runs: its parameter's id, or its name without
    "test_", dashes for underscores."""
    callspec = getattr(item, "callspec", None)
    if callspec and callspec.id:
        return callspec.id
    return item.originalname.removeprefix("test_").replace("_", "-")


@pytest.fixture
def e2e(bed, request):
    prefix = bed.pool.take()
    scenario = Scenario(bed, prefix, scenario_name(request.node))
    request.node.scenario = scenario
    yield scenario
    scenario.close()
    drop_prefix(prefix)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    scenario = getattr(item, "scenario", None)
    if scenario and report.when == "call" and report.failed:
        report.sections.append(("e2e: what the scenario left", scenario.tails()))


def pytest_terminal_summary(terminalreporter):
    """The figures the robot measured (its "elapsed" steps), after the verdicts."""
    for figure in FIGURES:
        terminalreporter.write_line(f"e2e: {figure}")


def pytest_addoption(parser):
    parser.addoption("--scenario", action="append", default=[], metavar="NAME",
                     help="run only the named scenario (repeatable); an unknown name is an error")


@pytest.hookimpl(trylast=True)  # after -k and -m have chosen
def pytest_collection_modifyitems(config, items):
    """Each test answers to its scenario's name in -k too, and --scenario
    selects by name; a name that no test has stops the run."""
    for item in items:
        item.extra_keyword_matches.add(scenario_name(item))
    wanted = config.getoption("scenario")
    config.prefixes_needed = sum("e2e" in item.fixturenames for item in items)
    if not wanted:
        return
    known = {scenario_name(item) for item in items}
    unknown = [name for name in wanted if name not in known]
    if unknown:
        raise pytest.UsageError(f"e2e: no scenario {', '.join(unknown)}")
    chosen = [item for item in items if scenario_name(item) in wanted]
    config.hook.pytest_deselected(items=[item for item in items if item not in chosen])
    items[:] = chosen
    config.prefixes_needed = sum("e2e" in item.fixturenames for item in items)
