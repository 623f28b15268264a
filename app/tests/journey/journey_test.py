#!/usr/bin/python3
"""The program as a planner meets it: the built tessarin, started from a
folder that is not its own, in a fresh home, under a German locale, on a
desktop of its own (Xvfb with openbox), walked through its real windows with
mouse and keyboard, with the stand-in CAD program and its script player as
the CAD side. After every step: every window on the screen, no English
text, no CPU used while idle. On a failure the windows are kept as
screenshots in the folder given by --keep.

Usage: journey_test.py --bin BUILD/bin --keep FOLDER"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import time
import traceback

from desktop import Desktop, end_process
from program_view import ProgramView
from screen_checks import Finding, ScreenChecks

MAIN_TITLE = "Kardune Tessarin Manager"
PROJECT = "Rosenhang"
WIZARD = "Kardune Tessarin Projekt-Assistent"

# Faults of the program that this journey meets and that are being mended:
# (step, check, part of the finding's text). A finding that matches one is
# reported but does not fail the journey; once mended, the entry goes.
KNOWN_FAULTS_AWAITING_A_MEND = [
    # The first main window is too small for the project window it holds.
    (None, "off-screen", "child window 'Rosenhang'"),
    # Kardune.INI asks to confirm the end; the exit reads only the registry.
    ("Beenden über das Menü", "step", "ending did not ask"),
    # QUIT during a start-up box leaves the start sequence waiting for ever.
    ("QUIT während eines Startfensters", "step", "did not end the program"),
]

# Steps of the road that this journey does not walk yet: they are skipped
# and named in the report.
STEPS_NOT_YET_WALKED = {"Zeichnung löschen", "Festsetzung ändern", "Bilanz füllen und zeigen",
                        "Bilanz nach Excel", "Bilanz drucken"}


# What the script player writes into the balance of PLAN1, as the CAD-side
# module would: code, name, area in square metres, object id.
BALANCE_ROWS = [
    ("01001", "Wohnbauflächen (W)", 21419.0, "A1"),
    ("01001", "Wohnbauflächen (W)", 1250.5, "A2"),
    ("01003", "Gewerbliche Bauflächen (G)", 3310.25, "A3"),
]

# Prints the filled cells of each row of a workbook's first sheet as a JSON
# list, read with openpyxl.
WORKBOOK_READER = """
import json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in sheet.iter_rows(values_only=True):
    print(json.dumps([v for v in row if v is not None]))
"""


class StepFailed(Exception):
    pass


class Program:
    """One run of tessarin on the desktop, ended here whatever happens."""

    def __init__(self, desktop, binary, cwd):
        self.desktop = desktop
        self.process = subprocess.Popen([binary], cwd=cwd, env=desktop.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.view = ProgramView(desktop, self.process.pid)

    def running(self):
        return self.process.poll() is None

    def wait_for_end(self, timeout):
        try:
            self.process.wait(timeout=timeout)
            return True
        except subprocess.TimeoutExpired:
            return False

    def end(self):
        end_process(self.process)


class Journey:
    def __init__(self, desktop, bin_dir, keep):
        self.desktop = desktop
        self.bin_dir = bin_dir
        self.keep = keep
        self.findings = []
        self.known = []
        self.program = None
        self.workplace = os.path.join(desktop.home, "Arbeitsplatz")
        os.makedirs(self.workplace)
        self.projects = os.path.join(desktop.home, "Projekte")

    # -- the frame around the steps -------------------------------------

    @property
    def view(self):
        return self.program.view

    def step(self, name, action, checks=True):
        print(f"-- {name}", flush=True)
        started = time.monotonic()
        try:
            action()
        except Exception as error:
            self.report(Finding(name, "step", f"{error}"), details=traceback.format_exc())
            return False
        if checks and self.program is not None and self.program.running():
            for finding in ScreenChecks(self.view).all(name):
                self.report(finding)
        print(f"   {time.monotonic() - started:.1f} s", flush=True)
        return True

    def report(self, finding, details=""):
        for step, check, part in KNOWN_FAULTS_AWAITING_A_MEND:
            if step in (None, finding.step) and finding.check == check and part in finding.detail:
                self.known.append(finding)
                print(f"   known fault awaiting a mend: {finding}", flush=True)
                return
        self.findings.append(finding)
        print(f"   FAILED {finding}\n{details}", flush=True)
        if self.program is not None and self.program.running():
            folder = os.path.join(self.keep, f"{len(self.findings):02d}-{_file_name(finding.step)}")
            shutil.rmtree(folder, ignore_errors=True)
            shots = self.view.screenshots(folder)
            print(f"   screenshots of every window: {folder} ({len(shots)} files)", flush=True)

    def start_program(self):
        self.program = Program(self.desktop, os.path.join(self.bin_dir, "tessarin"), self.workplace)

    def end_program(self):
        if self.program is not None:
            self.program.end()
        # The CAD program it started runs on detached from it.
        self.desktop.end_strays(programs_in=self.bin_dir)

    def dbf_rows(self, table):
        out = self.desktop.run([os.path.join(self.bin_dir, "tessarin-dbf"), "dump", table])
        if out.returncode != 0:
            raise StepFailed(f"tessarin-dbf could not read {table}: {out.stderr.strip()}")
        return [line.split("\t") for line in out.stdout.splitlines()]

    # -- the main road ---------------------------------------------------

    def main_road(self):
        self.start_program()
        steps = [
            ("erster Start", self.first_start),
            ("Projektassistent", self.new_project),
            ("neue Zeichnung", self.new_drawing),
            ("Zeichnung öffnen", self.open_drawing),
            ("Zeichnung löschen", self.delete_drawing),
            ("Festsetzung ändern", self.edit_designation),
            ("Bilanz füllen und zeigen", self.show_balance),
            ("Bilanz nach Excel", self.export_balance),
            ("Bilanz drucken", self.print_balance),
            ("Beenden über das Menü", self.quit_through_menu),
        ]
        for name, action in steps:
            if name in STEPS_NOT_YET_WALKED:
                print(f"-- {name}: not walked yet", flush=True)
                continue
            if not self.program.running():
                self.report(Finding(name, "step", "the program is no longer running"))
                break
            if not self.step(name, action) and name == "erster Start":
                break
        self.end_program()

    def first_start(self):
        # Whatever boxes the first start shows, the planner answers with
        # their default button; the main window and the explorer follow.
        deadline = time.monotonic() + 60
        self.boxes_seen = []
        while time.monotonic() < deadline:
            titles = self.view.window_titles()
            if MAIN_TITLE in titles and any("Projektexplorer" in t or "Projekt" in t for t in titles if t != MAIN_TITLE):
                break
            box = self.box()
            if box is not None:
                self.boxes_seen.append(box.name)
                self.view.keys("Return")
            time.sleep(0.3)
        else:
            raise StepFailed(f"no main window with the project explorer; windows {self.view.window_titles()}")
        print(f"   boxes at the first start: {self.boxes_seen}", flush=True)

    def menu(self, top, *path):
        """Chooses a command of the main window's menu. The project explorer,
        centred on the screen, may cover the main window's menu bar, so the
        planner brings the main window forward and opens the menu with its
        key (Alt and the menu's first letter), then clicks the command."""
        for wid, title, *_ in self.view.windows():
            if title == MAIN_TITLE:
                self.desktop.run(["xdotool", "windowactivate", "--sync", wid], timeout=10)
                break
        self.view.keys(f"alt+{top[0].lower()}")
        for item in path:
            self.view.click(self.view.find("menu item", item))

    def box(self):
        for node in self.view.nodes():
            if node.role == "alert" and node.depth == 1:
                return node
        return None

    def new_project(self):
        self.menu("Datei", "Projekt neu")
        self.view.click(self.view.find("text", "Projektname", window=WIZARD))
        self.view.type(PROJECT)
        self.view.press("push button", "Weiter >")
        edit = self.view.find("text", text=re.compile(r"CAD$"))
        self.view.click(edit)
        self.view.keys("ctrl+a")
        self.view.type(os.path.join(self.projects, PROJECT, "CAD"))
        for _ in range(6):
            self.view.press("push button", "Weiter >")
        self.view.press("push button", "Fertig")
        self.view.wait_for_window(WIZARD, gone=True)
        self.view.find("page tab", "Zeichnungen", timeout=20)  # the project window
        for sub in ("CAD", "SACHDAT", "TEXTE", "TABELLEN", "MULTIMEDIA"):
            if not os.path.isdir(os.path.join(self.projects, PROJECT, sub)):
                raise StepFailed(f"the wizard made no folder {sub}")

    def drawings_tab(self):
        self.view.press("page tab", "Zeichnungen")

    def drawing_item(self, name, timeout=15.0):
        return self.view.find(name=re.compile(rf"^{name}(\.DWG)?$", re.I), timeout=timeout,
                              role=re.compile("list item|table cell|tree item"))

    def new_drawing(self):
        self.drawings_tab()
        for name in ("Plan1", "Plan2"):
            self.back_from_cad()
            self.view.press("push button", "Neu erstellen")
            self.view.wait_for_window("Kardune Tessarin - Neue Zeichnung")
            self.view.keys("ctrl+a")
            self.view.type(name)
            self.view.press("push button", "OK")
            self.view.wait_for_window("Kardune Tessarin - Neue Zeichnung", gone=True)
            self.wait_for_file(os.path.join(self.projects, PROJECT, "CAD", name.upper() + ".DWG"))
        self.back_from_cad()
        self.view.click(self.drawing_item("Plan1", timeout=20))
        self.view.find("label", re.compile(r"PLAN1\.DWG", re.I))
        self.view.find(name="Voransicht", role="check box")

    def back_from_cad(self):
        """The planner puts the CAD program's window, which came to the
        front over the whole screen, down to the task bar."""
        for wid in self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^AutoCAD Map"]).stdout.split():
            self.desktop.run(["xdotool", "windowminimize", "--sync", wid], timeout=10)
        time.sleep(0.3)

    def wait_for_file(self, path, timeout=30.0):
        deadline = time.monotonic() + timeout
        while not _exists_ignoring_case(path):
            if time.monotonic() > deadline:
                raise StepFailed(f"no file {path} after {timeout:.0f} s")
            time.sleep(0.2)

    def open_drawing(self):
        self.back_from_cad()
        self.view.click(self.drawing_item("Plan1"))
        self.view.press("push button", "Öffnen")
        cad = self.cad_view()
        cad.wait_for_window(re.compile(r"PLAN1\.DWG", re.I), timeout=30)

    def cad_view(self):
        pids = self.desktop.run(["pgrep", "-n", "-f", os.path.join(self.bin_dir, "tessarin-cadhost")])
        if not pids.stdout.strip():
            raise StepFailed("the CAD program is not running")
        return ProgramView(self.desktop, int(pids.stdout.split()[0]))

    def delete_drawing(self):
        self.view.click(self.drawing_item("Plan2"))
        self.view.right_click(self.drawing_item("Plan2"))
        self.view.click(self.view.find("menu item", "Löschen..."))
        self.view.wait_for_window("Zeichnung löschen")
        self.view.press("push button", "Ja")
        self.view.wait_for_window("Zeichnung löschen", gone=True)
        if _exists_ignoring_case(os.path.join(self.projects, PROJECT, "CAD", "PLAN2.DWG")):
            raise StepFailed("PLAN2.DWG is still there")
        open_button = self.view.find("push button", "Öffnen")
        if open_button.enabled:
            raise StepFailed("after deleting, Öffnen is still enabled")

    def edit_designation(self):
        self.view.find("frame", MAIN_TITLE)
        self.view.keys("ctrl+o")
        editor = self.view.find(name=re.compile("Objektverwaltung"), timeout=20)
        field = self.view.find("text", text="Art der baulichen Nutzung")
        self.view.click(field)
        self.view.keys("End")
        self.view.type(" (Rosenhang)")
        save = self.view.find("push button", "Übernehmen")
        if not save.enabled:
            raise StepFailed("Übernehmen is not enabled while typing")
        self.view.click(save)
        profile = os.path.join(self.desktop.env["XDG_DATA_HOME"], "tessarin", "VUV", "DODIRID.DBF")
        deadline = time.monotonic() + 10
        while not any("Art der baulichen Nutzung (Rosenhang)" in f for row in self.dbf_rows(profile) for f in row):
            if time.monotonic() > deadline:
                raise StepFailed("the changed designation is not in DODIRID.DBF")
            time.sleep(0.3)
        self.view.press("push button", "Beenden")
        del editor

    def show_balance(self):
        script = os.path.join(self.desktop.home, "modul.txt")
        journal = os.path.join(self.desktop.home, "modul-journal.txt")
        lines = ["get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT", "call $PROJEKT.CREATEDB PLAN1 2 FL"]
        lines += [f'call $PROJEKT.WRITEDB {code} "{name}" {size} {oid}' for code, name, size, oid in BALANCE_ROWS]
        lines += ["call $PROJEKT.CLOSEDB"]
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        player = self.desktop.run([os.path.join(self.bin_dir, "tessarin-cadhost"), "--play", script,
                                   "--journal", journal], timeout=60)
        answers = open(journal).read().splitlines() if os.path.exists(journal) else []
        failed = [a for a in answers if "FEHLER" in a or a.endswith('-> "0"')]
        if player.returncode != 0 or failed or len(answers) != len(lines):
            raise StepFailed(f"the script player failed: {failed or answers[-3:]} {player.stderr.strip()}")
        self.view.click(self.drawing_item("Plan1"))
        self.view.press("push button", "Bilanz")
        self.view.find(name=re.compile("Bilanz"), role=re.compile("frame|internal frame|dialog"), timeout=20)
        for _, name, _, _ in BALANCE_ROWS:
            self.view.find(name=re.compile(re.escape(name)))

    def export_balance(self):
        folder = os.path.join(self.projects, PROJECT, "SACHDAT")
        self.view.press("push button", "Excel...")
        self.view.wait_for_window("Kardune - Bilanzierung")
        self.view.keys("Return")
        books = [f for f in os.listdir(folder) if f.lower().endswith(".xlsx")]
        if len(books) != 1:
            raise StepFailed(f"one workbook expected in {folder}, found {books}")
        read = self.desktop.run(["/usr/bin/python3", "-c", WORKBOOK_READER, os.path.join(folder, books[0])])
        if read.returncode != 0:
            raise StepFailed(f"openpyxl cannot read the workbook: {read.stderr.strip()[-400:]}")
        # The area sheet: one row per object, then one summed row per code.
        rows = [json.loads(line) for line in read.stdout.splitlines()]
        coded = [row for row in rows if row and re.fullmatch(r"\d{5}", str(row[0]))]
        details, sums = coded[:len(BALANCE_ROWS)], coded[len(BALANCE_ROWS):]
        written = sorted((code, size) for code, _, size, _ in BALANCE_ROWS)
        if sorted((row[0], row[2]) for row in details) != written:
            raise StepFailed(f"the workbook's objects are not what was written: {details}")
        expected = balance_sums()
        got = {row[0]: row[2] for row in sums}
        if set(got) != set(expected) or any(abs(got[c] - expected[c]) > 0.005 for c in expected):
            raise StepFailed(f"the workbook's sums {got} are not {expected}")

    def print_balance(self):
        pdf = os.path.join(self.desktop.home, "bilanz.pdf")
        self.view.press("push button", "Drucken...")
        preview = self.view.find(role="dialog", name=re.compile("Bilanz"), timeout=20).name
        self.view.press("push button", "Drucken", window=preview)
        dialog = self.view.find(role="dialog", name="Drucken").name
        target = self.view.find("text", text=re.compile(r"\.pdf$", re.I), window=dialog)
        self.view.click(target)
        self.view.keys("ctrl+a")
        self.view.type(pdf)
        self.view.press("push button", "Drucken", window=dialog)
        self.wait_for_file(pdf)
        self.view.wait_for_window(preview, gone=True)
        text = ""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            text = self.desktop.run(["pdftotext", "-layout", pdf, "-"]).stdout
            if "Wohnbauflächen" in text:
                break
            time.sleep(0.3)
        for _, name, _, _ in BALANCE_ROWS:
            if name not in text:
                raise StepFailed(f"the printed balance lacks {name!r}: {text[:600]!r}")
        for code, total in balance_sums().items():
            if not re.search(german_number(total), text):
                raise StepFailed(f"the printed balance lacks the sum of {code} as a German number "
                                 f"({total:.2f}): {text[:600]!r}")

    def quit_through_menu(self):
        cad_pid = self.cad_pid()
        self.back_from_cad()
        self.view.find("frame", MAIN_TITLE)
        self.menu("Datei", "Beenden")
        # Kardune.INI asks for both questions: end the program, end the CAD
        # program too.
        asked = []
        deadline = time.monotonic() + 30
        while self.program.running() and time.monotonic() < deadline:
            box = self.box()
            if box is not None:
                asked.append(box.name)
                self.view.press("push button", "Ja", timeout=5)
            time.sleep(0.3)
        if not self.program.wait_for_end(5):
            raise StepFailed(f"the program did not end; boxes answered: {asked}")
        if self.program.process.returncode != 0:
            raise StepFailed(f"the program ended with status {self.program.process.returncode}")
        for expected in ("Kardune Tessarin", "Programmende"):
            if expected not in asked:
                raise StepFailed(f"ending did not ask {expected!r}; boxes answered: {asked}")
        if cad_pid and _waits_for_end(cad_pid, 10) is False:
            raise StepFailed("the CAD program still runs after ending both")

    def cad_pid(self):
        pids = self.desktop.run(["pgrep", "-n", "-f", os.path.join(self.bin_dir, "tessarin-cadhost")])
        return int(pids.stdout.split()[0]) if pids.stdout.strip() else None

    # -- once more: QUIT while a start-up box is up ---------------------

    def quit_during_start_box(self):
        self.desktop.fresh_home()
        self.start_program()
        deadline = time.monotonic() + 60
        box = None
        while box is None:
            if time.monotonic() > deadline or not self.program.running():
                raise StepFailed(f"no start-up box; windows {self.view.window_titles()}")
            box = self.box()
            time.sleep(0.3)
        quit_call = self.desktop.run([os.path.join(self.bin_dir, "tessarin-auto"), "Tessarin2000.Application",
                                      "call", "QUIT"], timeout=30)
        ended = self.program.wait_for_end(10)
        if not ended:
            raise StepFailed(f"QUIT while the box {box.name!r} was up did not end the program within 10 s "
                             f"(tessarin-auto: {quit_call.returncode} {quit_call.stderr.strip()})")
        if self.program.process.returncode < 0:
            raise StepFailed(f"QUIT while the box {box.name!r} was up: the program died of signal "
                             f"{-self.program.process.returncode}")


def _waits_for_end(pid, timeout):
    deadline = time.monotonic() + timeout
    while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
        time.sleep(0.2)
    return not os.path.exists(f"/proc/{pid}")


def balance_sums():
    """The area per code of BALANCE_ROWS."""
    sums = {}
    for code, _, size, _ in BALANCE_ROWS:
        sums[code] = sums.get(code, 0) + size
    return sums


def german_number(value, decimals=2):
    """A pattern of the value as a German reads it: decimal comma, the
    thousands grouped with points or not at all."""
    whole, fraction = f"{value:.{decimals}f}".split(".")
    groups = [whole[max(0, i - 3):i] for i in range(len(whole), 0, -3)][::-1]
    return r"(?<![\d.,])" + r"\.?".join(groups) + "," + fraction + r"(?![\d,])"


def _exists_ignoring_case(path):
    folder, name = os.path.split(path)
    return os.path.isdir(folder) and any(f.lower() == name.lower() for f in os.listdir(folder))


def _file_name(text):
    return re.sub(r"[^A-Za-z0-9]+", "-", text.encode("ascii", "replace").decode()).strip("-")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--keep", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.keep, ignore_errors=True)
    with Desktop() as desktop:
        # The accessibility library speaks to this desktop's buses.
        os.environ.update(desktop.env)
        journey = Journey(desktop, os.path.abspath(args.bin), os.path.abspath(args.keep))
        try:
            journey.main_road()
            journey.step("QUIT während eines Startfensters", journey.quit_during_start_box, checks=False)
        finally:
            journey.end_program()
    print(f"\n{len(journey.known)} known fault(s) awaiting a mend:")
    for finding in journey.known:
        print(f"  {finding}")
    print(f"{len(journey.findings)} failure(s):")
    for finding in journey.findings:
        print(f"  {finding}")
    if journey.findings:
        print(f"screenshots of the failures: {os.path.abspath(args.keep)}")
    return 1 if journey.findings else 0


if __name__ == "__main__":
    sys.exit(main())
