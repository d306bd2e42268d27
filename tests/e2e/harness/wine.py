"""Windows programs under Wine, from outside: a display, fresh prefixes made
ahead of use, programs started and waited for, Windows paths, screenshots."""

import os
import queue
import shutil
import subprocess
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
WINE_RUN = ROOT / "cmake" / "wine-run.sh"
WINE_PREFIX = ROOT / "cmake" / "wine-prefix.sh"


class HarnessError(Exception):
    """The test bed itself could not be set up (no display, no prefix)."""


def winpath(path):
    """The Windows path (drive Z:, the Unix root) of a Unix path."""
    return "Z:" + os.path.realpath(path).replace("/", "\\")


def start_display(size="1280x1024"):
    """Starts a private Xvfb on a free display; returns (display, process)."""
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            break
    else:
        raise HarnessError("no free X display between :90 and :199")
    display = f":{n}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        probe = subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        if probe.returncode == 0:
            return display, xvfb
        if xvfb.poll() is not None:
            break
        time.sleep(0.1)
    xvfb.kill()
    raise HarnessError(f"could not start Xvfb on {display}")


class Typist:
    """Real key presses for the robot's "press" steps: the robot leaves the
    keys, in xdotool's names, in a file DIR/*.keys; this types them on the
    display (to the window that has the focus, as a keyboard would) and
    removes the file. The robot finds DIR through TARN_ROBOT_KEYS."""

    def __init__(self, directory):
        self.directory = Path(directory)
        self.directory.mkdir(parents=True, exist_ok=True)
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._type, daemon=True)
        self._thread.start()

    def _type(self):
        while not self._stop.is_set():
            for f in sorted(self.directory.glob("*.keys")):
                keys = f.read_text().split()
                done = subprocess.run(["xdotool", "key", "--delay", "30", *keys])
                if done.returncode != 0:
                    print(f"e2e: xdotool could not type {' '.join(keys)}")
                time.sleep(0.2)  # the program handles the keys before the robot looks
                f.unlink(missing_ok=True)
            self._stop.wait(0.05)

    def stop(self):
        self._stop.set()
        self._thread.join(5)


def prefix_env(prefix, extra=None):
    env = dict(os.environ)
    env["WINEPREFIX"] = str(prefix)
    env.update(extra or {})
    return env


def language_env(directory, locale):
    """The environment of a user whose language is the locale's (de_DE,
    ja_JP), as Wine takes it: LANG and LC_ALL, with the locale compiled into
    DIRECTORY/locales once (glibc reads it there through LOCPATH), so that
    the machine needs no locale of its own generated."""
    locales = Path(directory) / "locales"
    name = f"{locale}.UTF-8"
    if not (locales / name).is_dir():
        # Compiled aside, then renamed into place: scenarios may run at once.
        locales.mkdir(parents=True, exist_ok=True)
        aside = locales / f".{name}.{os.getpid()}"
        done = subprocess.run(["localedef", "-i", locale, "-c", "-f", "UTF-8", str(aside)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            aside.rename(locales / name)
        except OSError:
            shutil.rmtree(aside, ignore_errors=True)
        if not (locales / name).is_dir():
            raise HarnessError(f"localedef could not compile {name}: {done.stderr.strip()}")
    return {"LOCPATH": str(locales), "LANG": name, "LC_ALL": name}


def make_prefix(prefix):
    """A fresh Wine prefix (with its own home beside it, PREFIX.home).
    wineboot has been seen to fail now and then on a busy machine, so it gets
    a second try."""
    for attempt in range(2):
        made = subprocess.run([str(WINE_PREFIX), str(prefix)], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
        if made.returncode == 0:
            return
        drop_prefix(prefix)
    raise HarnessError(f"could not make the Wine prefix {prefix}: {made.stderr.strip()}")


def flush_prefix(prefix):
    """Stops the prefix's Wine processes, which writes the registry files."""
    subprocess.run(["wineserver", "-k"], env=prefix_env(prefix), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def drop_prefix(prefix):
    """Stops the prefix's Wine processes and deletes the prefix and its home."""
    flush_prefix(prefix)
    shutil.rmtree(prefix, ignore_errors=True)
    shutil.rmtree(f"{prefix}.home", ignore_errors=True)


class PrefixPool:
    """Fresh prefixes made a few ahead of use: each takes about ten seconds
    and 700 MB of disk, so the next ones are made while a test runs; no more
    are made than the tests will take."""

    def __init__(self, directory, needed, ahead=3):
        self.directory = Path(directory)
        self._needed = needed
        self._made = queue.Queue()
        self._wanted = threading.Semaphore(ahead)
        self._count = 0
        self._stop = threading.Event()
        self._pending = []
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._make_ahead, daemon=True)
        self._thread.start()

    def _make_ahead(self):
        while True:
            self._wanted.acquire()
            if self._stop.is_set():
                return
            with self._lock:
                if self._count == self._needed:
                    return
                self._count += 1
                prefix = self.directory / f"p{self._count:03}.prefix"
                self._pending.append(prefix)
            try:
                make_prefix(prefix)
                self._made.put(prefix)
            except HarnessError as e:
                self._made.put(e)

    def take(self):
        got = self._made.get(timeout=300)
        self._wanted.release()
        if isinstance(got, Exception):
            raise got
        return got

    def close(self):
        self._stop.set()
        self._wanted.release()
        self._thread.join(300)
        with self._lock:
            for prefix in self._pending:
                drop_prefix(prefix)


def wine(prefix, *args, check=False):
    """Runs a Windows program in the prefix and waits for it; its output is
    dropped. Returns the exit status."""
    done = subprocess.run([str(WINE_RUN), *map(str, args)], env=prefix_env(prefix),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if check and done.returncode != 0:
        raise HarnessError(f"{' '.join(map(str, args))} failed with status {done.returncode}")
    return done.returncode


def reg(prefix, *args):
    """Wine's reg tool in the prefix (reg add ..., reg delete ...)."""
    return wine(prefix, "reg", *args)


class Program:
    """A Windows program started in the background in a prefix, its output
    into a log."""

    def __init__(self, prefix, log, program, args=(), env=None):
        self.log = Path(log)
        with open(self.log, "wb") as out:
            self.process = subprocess.Popen([str(WINE_RUN), str(program), *args],
                                            env=prefix_env(prefix, env), stdout=out,
                                            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)

    def wait(self, seconds):
        """The exit status, or None when it still runs after that long."""
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def screenshot(display, path, *options):
    """A PNG of the whole screen; False when it could not be taken."""
    done = subprocess.run(["import", "-display", display, "-window", "root", *options, str(path)],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return done.returncode == 0
