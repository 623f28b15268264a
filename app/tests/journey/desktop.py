"""A private desktop for one journey: an X server (Xvfb) with a window
manager (openbox), a session bus of its own and a fresh home, all started
here and all ended here, whatever happens in between."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

SCREEN_WIDTH = 1600
SCREEN_HEIGHT = 1000


def descendants(pid):
    """The processes started by pid, directly or through others."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def processes_started_with(variable):
    """The processes whose environment holds variable (NAME=value): what was
    started on a desktop, however it was started (a program the program
    started on its own is not its child once detached)."""
    found = []
    needle = variable.encode() + b"\0"
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) != os.getpid():
            try:
                with open(f"/proc/{entry}/environ", "rb") as environ:
                    if needle in environ.read() + b"\0":
                        found.append(int(entry))
            except OSError:
                continue
    return found


def executable(pid):
    """The program file that process pid runs, or None when it is gone."""
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


def _runs_from(pid, folder):
    program = executable(pid)
    return program is not None and os.path.dirname(program) == folder


def end_process(process, grace=3.0):
    """Ends a process this module started and everything it started."""
    if process is None or process.poll() is not None:
        return
    pids = descendants(process.pid)
    for pid in [process.pid] + pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=grace)
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


class Desktop:
    """Xvfb, openbox, a session bus and a fresh home in a temporary folder."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="journey-")
        self.home = os.path.join(self.folder, "home")
        self._processes = []
        self.display = None
        self.env = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        self._make_home()
        self.display = self._start_x_server()
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "USER": os.environ.get("USER", "planer"),
            **self._home_variables(),
            "LANG": "de_DE.UTF-8",
            "LC_ALL": "de_DE.UTF-8",
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            # Qt offers its accessibility tree, from which the test reads
            # the texts on screen, without waiting for a screen reader.
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "NO_AT_BRIDGE": "0",
        }
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
        self._use_german_keyboard()
        self._start_window_manager()

    def _use_german_keyboard(self):
        """The keyboard a planner has: "ß", umlauts and "µ" have keys of
        their own, so xdotool types them without lending a key for the
        moment, which a busy program may read after the key was given back
        (a name typed as "Groe Strae")."""
        result = self.run(["setxkbmap", "-layout", "de"])
        if result.returncode != 0:
            raise RuntimeError(f"setxkbmap could not set the German keyboard: {result.stderr.strip()}")

    def _spawn(self, args, **kwargs):
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, **kwargs)
        self._processes.append(process)
        return process

    def _start_x_server(self):
        read_end, write_end = os.pipe()
        self._spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = self._read_line(read_end, "Xvfb")
        return ":" + number

    def _start_session_bus(self):
        read_end, write_end = os.pipe()
        self._spawn(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                    pass_fds=(write_end,), env=self.env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        return self._read_line(read_end, "dbus-daemon")

    @staticmethod
    def _read_line(fd, what, timeout=20.0):
        deadline = time.monotonic() + timeout
        data = b""
        os.set_blocking(fd, False)
        try:
            while b"\n" not in data:
                if time.monotonic() > deadline:
                    raise RuntimeError(f"{what} did not start within {timeout:.0f} s")
                try:
                    chunk = os.read(fd, 256)
                except BlockingIOError:
                    time.sleep(0.05)
                    continue
                if not chunk:
                    raise RuntimeError(f"{what} ended before it was ready")
                data += chunk
        finally:
            os.close(fd)
        return data.decode().strip()

    def _start_window_manager(self):
        """Starts openbox and waits until it answers from its event loop.
        It names itself on the root window (_NET_SUPPORTING_WM_CHECK) at the
        beginning of its start, well before it manages windows: a window
        mapped in between is never managed, stays unmapped, and no request
        activates it. Asked for another number of desktops than it set up,
        it names that number once its event loop runs; a request sent before
        may be lost, so it is sent again with every look."""
        self._spawn(["openbox", "--sm-disable"], env=self.env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        asked = None
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            probe = self.run(["xprop", "-root", "_NET_NUMBER_OF_DESKTOPS"])
            named = re.fullmatch(r"_NET_NUMBER_OF_DESKTOPS\(CARDINAL\) = (\d+)\n", probe.stdout)
            if named:
                desktops = int(named.group(1))
                if asked is None:
                    asked = 2 if desktops == 1 else 1
                elif desktops == asked:
                    return
                self.run(["xdotool", "set_num_desktops", str(asked)])
            time.sleep(0.1)
        raise RuntimeError("openbox did not take the screen within 20 s")

    def run(self, args, timeout=60, **kwargs):
        """Runs a short command on this desktop and answers its output."""
        return subprocess.run(args, env=self.env, capture_output=True, text=True,
                              timeout=timeout, **kwargs)

    def bus_name_owner(self, name):
        """The process that owns name on this desktop's session bus, or None."""
        owner = self._ask_bus("GetConnectionUnixProcessID", f"string:{name}")
        found = re.search(r"uint32 (\d+)", owner.stdout)
        return int(found.group(1)) if owner.returncode == 0 and found else None

    def bus_names(self):
        """The well-known names on this desktop's session bus."""
        return re.findall(r'string "([^":][^"]*)"', self._ask_bus("ListNames").stdout)

    def _ask_bus(self, method, *arguments):
        return self.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                         "/org/freedesktop/DBus", f"org.freedesktop.DBus.{method}", *arguments], timeout=20)

    def end_strays(self, programs_in=None):
        """Ends what runs on this desktop besides its own X server, window
        manager and bus: the programs of the journey and what they started
        (only the programs of that folder, when given)."""
        own = {p.pid for p in self._processes}
        bus = (self.env or {}).get("DBUS_SESSION_BUS_ADDRESS")
        for pid in processes_started_with("DBUS_SESSION_BUS_ADDRESS=" + bus) if bus else []:
            if pid not in own and (programs_in is None or _runs_from(pid, programs_in)):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass

    def associate(self, mime_type, name, command):
        """Makes command (a list of words; "%f" stands for the file) the
        program with which this home's desktop opens files of mime_type, as
        a desktop entry and the user's default for that type."""
        applications = os.path.join(self.home, ".local/share/applications")
        os.makedirs(applications, exist_ok=True)
        entry = f"{name}.desktop"
        with open(os.path.join(applications, entry), "w") as f:
            f.write("[Desktop Entry]\nType=Application\n"
                    f"Name={name}\nExec={' '.join(command)}\nMimeType={mime_type};\n")
        with open(os.path.join(self.home, ".config", "mimeapps.list"), "a") as f:
            f.write(f"[Default Applications]\n{mime_type}={entry}\n")

    def dissociate(self, mime_type, name):
        """Takes back what associate(mime_type, name, ...) made: this home's
        desktop then has no program for files of mime_type."""
        os.remove(os.path.join(self.home, ".local/share/applications", f"{name}.desktop"))
        lists = os.path.join(self.home, ".config", "mimeapps.list")
        with open(lists) as f:
            kept = [line for line in f if not line.startswith(f"{mime_type}=")]
        with open(lists, "w") as f:
            f.writelines(kept)

    def fresh_home(self):
        """A new, empty home for the next program on this desktop."""
        self.home = tempfile.mkdtemp(prefix="home-", dir=self.folder)
        self._make_home()
        self.env.update(self._home_variables())

    def _make_home(self):
        for sub in (".config", ".local/share", ".cache", "runtime", "tmp"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)
        os.chmod(os.path.join(self.home, "runtime"), 0o700)

    def _home_variables(self):
        return {
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
            "TMPDIR": os.path.join(self.home, "tmp"),
            "TESSARIN_REGISTRY": os.path.join(self.home, ".config/tessarin/registry.db"),
        }

    def close(self):
        # The last started ends first: the bus before the X server.
        while self._processes:
            end_process(self._processes.pop())
        # What the bus started on demand (the accessibility bus) leaves with
        # the bus; whatever else still runs on this desktop is ended.
        self.end_strays()
        shutil.rmtree(self.folder, ignore_errors=True)
