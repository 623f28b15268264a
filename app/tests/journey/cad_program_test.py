#!/usr/bin/python3
"""The journey takes for its CAD program only the stand-in that runs on its
desktop's own bus: one of the same build on another bus, as another copy of
the journey on the same machine has it, is not taken for it, nor another
program holding an automation name on its own bus (as the journey's program
holds its own), and the stand-in on its own bus is found by its process.

Usage: cad_program_test.py --bin BUILD/bin"""

import argparse
import os
import subprocess
import sys
import tempfile

from desktop import Desktop, end_process
from journey_test import Journey


def start_bus():
    """A session bus of its own, and its address."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return bus, bus.stdout.readline().strip()


# Holds the bus name argv[1] on the session bus until its input ends.
HOLD_NAME = """
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                      GLib.Variant("(su)", (sys.argv[1], 4)), None, Gio.DBusCallFlags.NONE, -1, None)
print("ready" if reply.unpack()[0] == 1 else "refused", flush=True)
sys.stdin.read()
"""


def start_until_ready(command, what, **options):
    """A process of command, once it has said "ready" (a wait bounded by the
    test's time limit)."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True, **options)
    said = process.stdout.readline().strip()
    if said != "ready":
        end_process(process)
        raise RuntimeError(f"{what}: {said!r}")
    return process


def hold_name(name):
    """Another program than the stand-in, holding name on the session bus of
    this process's environment."""
    return start_until_ready([sys.executable, "-c", HOLD_NAME, name], f"{name} could not be held",
                             stdin=subprocess.PIPE)


def start_stand_in(binary, bus_address, home):
    """The stand-in CAD program, offscreen, with a home of its own, serving on
    the bus at bus_address once it says it is ready."""
    os.makedirs(home)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "QT_QPA_PLATFORM": "offscreen",
           "XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_DATA_HOME": os.path.join(home, "data"),
           "TESSARIN_REGISTRY": os.path.join(home, "registry.db"), "DBUS_SESSION_BUS_ADDRESS": bus_address,
           "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"}
    return start_until_ready([binary], "the stand-in did not start", env=env, stdin=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    args = parser.parse_args()
    cadhost = os.path.join(os.path.abspath(args.bin), "tessarin-cadhost")
    failures = []
    with Desktop() as desktop, tempfile.TemporaryDirectory(prefix="cad-program-") as scratch:
        os.environ.update(desktop.env)
        journey = Journey(desktop, os.path.abspath(args.bin), os.path.join(scratch, "keep"))
        other_bus, other_address = start_bus()
        elsewhere = holder = None
        try:
            elsewhere = start_stand_in(cadhost, other_address, os.path.join(scratch, "elsewhere"))
            holder = hold_name("org.tessarin.auto.Tessarin2000_2EApplication")
            found = journey.cad_pid()
            if found is not None:
                failures.append(f"the journey took the process {found} for its CAD program, while only the "
                                f"stand-in {elsewhere.pid} on another bus and the holder {holder.pid} of another "
                                f"automation name on its own bus run")
            own = start_stand_in(cadhost, desktop.env["DBUS_SESSION_BUS_ADDRESS"], os.path.join(scratch, "own"))
            try:
                found = journey.cad_pid()
                if found != own.pid:
                    failures.append(f"the journey found {found} as its CAD program, not the stand-in {own.pid} "
                                    f"on its own bus")
            finally:
                end_process(own)
        finally:
            end_process(holder)
            end_process(elsewhere)
            end_process(other_bus)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
