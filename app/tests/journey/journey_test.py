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
import signal
import subprocess
import sys
import time
import traceback
import unicodedata

from desktop import Desktop, end_process, executable
import program_view
from program_view import ProgramView
from screen_checks import Finding, ScreenChecks

MAIN_TITLE = "Kardune Tessarin Manager"
PROJECT = "Rosenhang"
# A project whose name makes the project window's status messages long.
LONG_PROJECT = "Bebauungsplan Nr. 117 Gewerbegebiet An der alten Ziegelei, zweite Teilaenderung mit Teilaufhebung"
# The description edit of the information page, by its tip.
DESCRIPTION_TIP = "Beliebig lange Beschreibung des Projektes"
PROJECT_QUESTION_CAPTION = "Projektänderungen"
# A project whose name holds "ß", which the project table's key keeps.
SHARP_S_PROJECT = "Große Straße 5"
# Projects whose names give the key (umlauts and "ß" spelled out, blanks as
# "_", upper case) of another: (made, refused beside it).
KEY_PROJECT = "Öko-Quartier"
SAME_KEY_NAMES = [("Oeko-Quartier", KEY_PROJECT), ("GROSSE STRASSE 5", SHARP_S_PROJECT)]
# The name that project gets on its information page.
RENAMED_PROJECT = (KEY_PROJECT, "Maßnahme µ 2")
# A project renamed while its window stays open, and a new project that then
# takes the old name: (old name, new name, the new project's folder).
FREED_NAME = ("Nord Feld", "Nordfeld West", "Nord Feld 2")
NEW_PROJECT_CAPTION = "Neues Projekt"
EXPLORER = "Projekt-Explorer"
WIZARD = "Kardune Tessarin Projekt-Assistent"

# Faults of the program that this journey meets and that are being mended:
# (step, check, part of the finding's text). A finding that matches one is
# reported but does not fail the journey; once mended, the entry goes.
KNOWN_FAULTS_AWAITING_A_MEND = []

# Steps of the road that this journey does not walk yet: they are skipped
# and named in the report.
STEPS_NOT_YET_WALKED = set()


# The designation that the planner renames in the editor: its code, its
# name, and what the planner adds to the name.
DESIGNATION = ("01002", "Gemischte Bauflächen (M)")
DESIGNATION_ADDITION = " Ortsmitte"
# What the planner types into the name and never saves, and the editor's
# question about it.
UNSAVED_ADDITION = " Entwurf"
SAVE_QUESTION_CAPTION = "Objektverwaltung"
SAVE_QUESTION = "Soll ich die geänderten Daten speichern?"

# What the script player writes into the balance of PLAN1, as the CAD-side
# module would: code, name, area in square metres, object id.
BALANCE_ROWS = [
    ("01001", "Wohnbauflächen (W)", 21419.0, "A1"),
    ("01001", "Wohnbauflächen (W)", 1250.5, "A2"),
    ("01003", "Gewerbliche Bauflächen (G)", 3310.25, "A3"),
]

# The balance window, its print preview and the print dialog.
BALANCE = "Bilanz"
# The object list that the CAD side asks for.
OBJECTS = "Kardune-Objekte"
PREVIEW = "Flächenbilanz"
PRINT_DIALOG = "Drucken"
BALANCE_HEADINGS = ["Schlüssel", "Bezeichnung", "Fläche (m²)", "Fläche (ha)", "Objekt-ID", "Wert 1", "Wert 2",
                    "Wert 3"]

# The workbook type and the spreadsheet program of the planner's desktop.
WORKBOOK_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
SPREADSHEET_PROGRAM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "spreadsheet_stand_in.py")

# The desktop's query of the workbook's program when it hangs: it starts a
# child of its own, notes its own and the child's process ids in the file
# given as HANGING_QUERY_NOTE, and sleeps.
HANGING_QUERY = """#!/bin/sh
sleep 600 &
echo "$$ $!" > "$HANGING_QUERY_NOTE.tmp" && mv "$HANGING_QUERY_NOTE.tmp" "$HANGING_QUERY_NOTE"
sleep 600
"""

# Prints the filled cells of every sheet of a workbook, read with openpyxl,
# as JSON: {sheet: {cell: value}}.
WORKBOOK_READER = """
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({sheet.title: {cell.coordinate: cell.value for row in sheet.iter_rows() for cell in row
                                if cell.value is not None} for sheet in book.worksheets}))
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
        self.current_step = None
        self.workplace = os.path.join(desktop.home, "Arbeitsplatz")
        os.makedirs(self.workplace)
        self.projects = os.path.join(desktop.home, "Projekte")
        # The planner's desktop opens workbooks with a spreadsheet program,
        # which notes what it was asked to open.
        self.opened_workbooks = os.path.join(desktop.home, "Tabellenprogramm.txt")
        desktop.associate(WORKBOOK_TYPE, "tabellen",
                          ["/usr/bin/python3", SPREADSHEET_PROGRAM, self.opened_workbooks, "%f"])
        # A folder first on the program's PATH, where a step puts a stand-in
        # for one of the desktop's programs for its time.
        self.stand_ins = os.path.join(desktop.home, "Programme")
        os.makedirs(self.stand_ins)
        desktop.env["PATH"] = self.stand_ins + os.pathsep + desktop.env["PATH"]
        desktop.env["HANGING_QUERY_NOTE"] = os.path.join(desktop.home, "haengende-abfrage.txt")

    # -- the frame around the steps -------------------------------------

    @property
    def view(self):
        return self.program.view

    def step(self, name, action, checks=True):
        print(f"-- {name}", flush=True)
        self.current_step = name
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
        # A step that checks while its window is up, and again after it, may
        # find the same thing twice.
        if any(str(finding) == str(seen) for seen in self.known + self.findings):
            return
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

    def dbf_records(self, table):
        """The records of a table as tessarin-dbf reads them: one dictionary
        of field name and text each."""
        tool = os.path.join(self.bin_dir, "tessarin-dbf")
        info, dump = (self.desktop.run([tool, what, table]) for what in ("info", "dump"))
        if info.returncode != 0 or dump.returncode != 0:
            raise StepFailed(f"tessarin-dbf could not read {table}: {info.stderr.strip()} {dump.stderr.strip()}")
        fields = [line.split("\t")[1] for line in info.stdout.splitlines() if re.match(r"\d+\t", line)]
        return [dict(zip(fields, line.split("\t")[1:])) for line in dump.stdout.splitlines()]

    # -- the main road ---------------------------------------------------

    def main_road(self):
        self.start_program()
        steps = [
            ("erster Start", self.first_start),
            ("Menüleiste aus dem Explorer", self.menu_keys_from_explorer),
            ("Projektassistent", self.new_project),
            ("neue Zeichnung", self.new_drawing),
            ("Zeichnung öffnen", self.open_drawing),
            ("Zeichnung zuordnen und zurück zur Liste", self.attach_drawing_and_come_back),
            ("Zeichnung löschen", self.delete_drawing),
            ("Menüleiste mit der Tastatur", self.menu_bar_by_keys),
            ("Projekt aus dem Explorer mit der Tastatur", self.open_project_from_explorer_by_keys),
            ("Zeichnung mit den Pfeiltasten", self.choose_drawing_by_keys),
            ("Festsetzung ändern", self.edit_designation),
            ("Abbrechen in der Speicherfrage", self.cancel_save_question),
            ("Beenden mit ungesicherten Änderungen", self.cancel_end_with_unsaved_edits),
            ("Bilanz füllen und zeigen", self.show_balance),
            ("Bilanz nach Excel", self.export_balance),
            ("Bilanz nach Excel ohne Tabellenprogramm", self.export_balance_without_program),
            ("Bilanz drucken", self.print_balance),
            ("Bilanz nach Excel, während der Desktop nicht antwortet", self.export_balance_while_the_desktop_hangs),
            ("Frage vor dem Bilanzfenster der CAD-Seite", self.question_in_front_of_the_cad_sides_balance),
            ("Objektliste der CAD-Seite", self.object_list_of_the_cad_side),
            ("Gesetzestext ohne Programm", self.law_text_without_program),
            ("Lange Statusmeldungen", self.long_status_messages),
            ("Projekt schließen mit ungesicherter Beschreibung", self.close_project_with_unsaved_description),
            ("Beenden mit offenem Explorer, Nein", self.end_refused_with_explorer_open),
            ("Projekt mit ß im Namen", self.project_named_with_sharp_s),
            ("Projektname mit dem Schlüssel eines anderen", self.name_with_another_projects_key),
            ("Umbenanntes Projekt aus dem Explorer", self.renamed_project_from_explorer),
            ("Neues Projekt unter dem Namen eines umbenannten", self.name_freed_by_a_rename),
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
        """Chooses a command of the main window's menu. The planner brings
        the main window forward and clicks the menu; where the project
        explorer, centred on the screen, covers the menu bar, the planner
        opens the menu with its key (Alt and the menu's first letter)
        instead. Then the planner clicks the command."""
        self.view.activate(MAIN_TITLE)
        title = self.view.find("menu item", top, window=MAIN_TITLE)
        if self.view.covered(title, MAIN_TITLE):
            self.view.keys(f"alt+{top[0].lower()}")
        else:
            self.view.click(title)
        for item in path:
            self.view.click(self.view.find("menu item", item))

    def box(self):
        for node in self.view.nodes():
            if node.role == "alert" and node.depth == 1:
                return node
        return None

    def new_project(self, name=PROJECT):
        self.make_project(name)
        self.view.find("page tab", "Zeichnungen", timeout=20)  # the project window
        for sub in ("CAD", "SACHDAT", "TEXTE", "TABELLEN", "MULTIMEDIA"):
            if not os.path.isdir(os.path.join(self.projects, name, sub)):
                raise StepFailed(f"the wizard made no folder {sub}")

    def make_project(self, name, folder=None):
        """Makes a project with the wizard, its drawings folder below the
        planner's projects (in the folder of its name unless another is
        given) and the other folders as the wizard suggests."""
        self.menu("Datei", "Projekt neu")
        self.view.click(self.view.find("text", "Projektname", window=WIZARD))
        self.view.type(name)
        self.view.press("push button", "Weiter >")
        edit = self.view.find("text", text=re.compile(r"CAD$"))
        self.view.click(edit)
        self.view.keys("ctrl+a")
        self.view.type(os.path.join(self.projects, folder or name, "CAD"))
        for _ in range(6):
            self.view.press("push button", "Weiter >")
        self.view.press("push button", "Fertig")
        self.view.wait_for_window(WIZARD, gone=True)

    def project_named_with_sharp_s(self):
        """A project named with "ß" opens after the wizard, closes, and opens
        again from the project explorer, chosen there with the arrow keys
        and opened with Enter."""
        self.make_project(SHARP_S_PROJECT)
        self.expect_project_window(SHARP_S_PROJECT)
        self.close_project_window(SHARP_S_PROJECT)
        if not self.view.window_nodes(EXPLORER):
            self.menu("Datei", "Projektexplorer")
        self.choose_in_explorer_by_keys(SHARP_S_PROJECT)
        self.view.keys("Return")
        self.expect_project_window(SHARP_S_PROJECT)
        self.close_project_window(SHARP_S_PROJECT)

    def explorer_node(self):
        """The name of the explorer's node or list row that has the keys."""
        return next((n.name for n in self.view.window_nodes(EXPLORER)
                     if n.focused and n.role in ("tree item", "table cell")), None)

    def choose_in_explorer_by_keys(self, name):
        """In the explorer, from the root down with the arrow keys to the
        project `name`."""
        self.view.activate(EXPLORER)
        self.view.find(re.compile("tree item|table cell"), name, window=EXPLORER, timeout=20)
        self.view.keys("Home")
        for _ in range(10):
            if self.explorer_node() == name:
                return
            before = self.explorer_node()
            self.view.keys("Down")
            self.wait_until(lambda: self.explorer_node() != before,
                            f"the arrow keys do not move on from {before!r} in the explorer")
        raise StepFailed(f"the arrow keys do not reach {name!r} in the explorer")

    def name_with_another_projects_key(self):
        """The CAD side knows a project by its key: in the wizard, a name
        whose key another project has ("Oeko-Quartier" beside
        "Öko-Quartier", "GROSSE STRASSE 5" beside "Große Straße 5") is
        refused on the first page with a box that names that project;
        Abbrechen then makes nothing. The project made stays open."""
        self.make_project(KEY_PROJECT)
        self.expect_project_window(KEY_PROJECT)
        before = self.dbf_records(self.program_folder("PROJEKTE.DBF"))
        self.menu("Datei", "Projekt neu")
        for name, holder in SAME_KEY_NAMES:
            self.view.click(self.view.find("text", "Projektname", window=WIZARD))
            self.view.keys("ctrl+a")
            self.view.type(name)
            self.view.press("push button", "Weiter >", window=WIZARD)
            try:
                self.view.find("label", re.compile(re.escape(f">{name}<") + ".*" + re.escape(f">{holder}<")),
                               window=NEW_PROJECT_CAPTION, timeout=10)
            except LookupError:
                raise StepFailed(f"{name!r} beside {holder!r} was not refused with a box naming {holder!r}; "
                                 f"windows {self.view.window_titles()}")
            self.check_now()
            self.view.press("push button", "OK", window=NEW_PROJECT_CAPTION)
            self.wait_until(lambda: not self.view.window_nodes(NEW_PROJECT_CAPTION), "the refusal stayed after OK")
            try:
                self.view.find("text", "Projektname", window=WIZARD, timeout=5)
            except LookupError:
                raise StepFailed(f"after the refusal of {name!r} the wizard left its first page")
        self.view.press("push button", "Abbrechen", window=WIZARD)
        self.view.wait_for_window(WIZARD, gone=True)
        if self.dbf_records(self.program_folder("PROJEKTE.DBF")) != before:
            raise StepFailed("a refused name changed the project table")

    def control_with_tip(self, window, role, tip):
        def control():
            return next((node for node in self.view.window_nodes(window)
                         if node.role == role and node.description == tip), None)

        self.wait_until(lambda: control() is not None, f"no {role} {tip!r} in {window!r}", timeout=None)
        return control()

    def renamed_project_from_explorer(self):
        """On "Projektinformationen" of the project left open the planner
        renames it, saves it ("Speichern", Ja), keeps it open (Nein) and
        closes it with Ctrl+F4: the explorer shows the new name instead of
        the old and keeps it chosen through F5, and Enter opens the project
        by it."""
        old, new = RENAMED_PROJECT
        self.rename_keeping_the_window(old, new)
        self.close_project_window(new)
        if not self.view.window_nodes(EXPLORER):
            self.menu("Datei", "Projektexplorer")
        self.choose_in_explorer_by_keys(new)
        if any(n.name == old for n in self.view.window_nodes(EXPLORER)):
            raise StepFailed(f"the explorer still shows {old!r} beside {new!r}")
        self.view.keys("F5")
        self.wait_until(lambda: self.explorer_node() == new,
                        f"after F5 the explorer's keys are on {self.explorer_node()!r}, not on {new!r}")
        self.view.keys("Return")
        self.expect_project_window(new)
        self.close_project_window(new)

    def rename_keeping_the_window(self, old, new):
        """On "Projektinformationen" of the open project `old` the planner
        types the name `new`, saves it ("Speichern", Ja) and keeps the
        project open (Nein): its window shows the new name."""
        self.view.activate(MAIN_TITLE)
        self.view.click(self.control_with_tip(old, "text", "Projektname"))
        self.view.keys("ctrl+a")
        self.view.type(new)
        self.view.click(self.control_with_tip(old, "push button", "Änderungen an der Verzeichnisstruktur speichern"))
        self.view.find("label", re.compile("Wollen Sie die Änderungen trotzdem speichern"),
                       window=PROJECT_QUESTION_CAPTION, timeout=10)
        self.view.press("push button", "Ja", window=PROJECT_QUESTION_CAPTION)
        self.view.find("label", re.compile("Soll ich das Projekt jetzt schliessen"),
                       window=PROJECT_QUESTION_CAPTION, timeout=10)
        self.view.press("push button", "Nein", window=PROJECT_QUESTION_CAPTION)
        self.wait_until(lambda: not self.view.window_nodes(PROJECT_QUESTION_CAPTION), "the question stayed after Nein")
        self.wait_until(lambda: self.view.window_nodes(new) and not self.view.window_nodes(old),
                        f"the renamed project's window does not show {new!r} in place of {old!r}; "
                        f"windows {self.view.window_titles()}")

    def name_freed_by_a_rename(self):
        """A project renamed on its information page and kept open gives its
        old name up: a new project of that name, made with the wizard, opens
        in a window of its own beside the renamed one's, comes forward when
        chosen in the explorer, and what the CAD side writes for the active
        project while it is in front (its key, its attribute folder asked
        over DDE, a balance made through the active document) lands in its
        own folder, never in the renamed project's."""
        old, new, folder = FREED_NAME
        self.make_project(old)
        self.expect_project_window(old)
        self.rename_keeping_the_window(old, new)
        self.make_project(old, folder=folder)
        self.expect_project_window(old)
        if not self.view.window_nodes(new):
            raise StepFailed(f"the window of the renamed project {new!r} went when {old!r} opened")
        self.expect_keys_in(old, "the new project's window")
        self.expect_module_writes_into(folder, old, "NEU1")
        # Back to the renamed project's window, then the new project chosen
        # in the explorer brings its own window forward.
        self.view.activate(MAIN_TITLE)
        self.view.click(self.view.find("page tab", re.compile("Projektinformationen"), window=new))
        self.expect_keys_in(new, "the renamed project's window, clicked")
        if not self.view.window_nodes(EXPLORER):
            self.menu("Datei", "Projektexplorer")
        self.choose_in_explorer_by_keys(old)
        self.view.keys("Return")
        self.wait_for_active(MAIN_TITLE, f"{old!r} chosen in the explorer did not bring the main window forward")
        self.expect_keys_in(old, f"the window of {old!r} chosen in the explorer")
        self.expect_module_writes_into(folder, old, "NEU2")
        self.close_project_window(old)
        self.close_project_window(new)

    def expect_keys_in(self, window, what):
        self.wait_until(lambda: any(n.focused for n in self.view.window_nodes(window)),
                        f"{what} has no control with the keys; windows {self.view.window_titles()}")

    def expect_module_writes_into(self, folder, name, table):
        """The CAD side, played by the stand-in's script player, asks for the
        active project's key and its attribute folder over DDE and makes the
        balance `table` through the active document: all of it must be the
        project `name` in `folder`, and the table must not land elsewhere."""
        lines = ["request VKRX SYSTEM AKTIVES-PROJEKT -> KEY", "request $KEY SYSTEM S_PFAD",
                 "get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT", "get $PROJEKT.TESTSTRING",
                 f"call $PROJEKT.CREATEDB {table} 2 FL", "call $PROJEKT.WRITEDB 01001 Wohnen 12.5 A1",
                 "call $PROJEKT.CLOSEDB"]
        answers = [line.rsplit(" -> ", 1)[-1] for line in self.play_module(lines)]
        attributes = os.path.join(self.projects, folder, "SACHDAT")
        # The key in the case the name has: services are found without regard to it.
        key = name.replace(" ", "_")
        expected = [f'"{key}"', None, "<Objekt>", f'"Ich bin das Projekt {name}"', '"1"', '"1"', '"1"']
        if (len(answers) != len(expected) or any(e is not None and a != e for a, e in zip(answers, expected))
                or os.path.normpath(answers[1].strip('"')) != attributes):
            raise StepFailed(f"the CAD side met {answers} for the active project, not {name!r} in {attributes}")
        made = [root for root, _, files in os.walk(self.projects) if f"FL_{table}.DBF" in files]
        if made != [attributes]:
            raise StepFailed(f"FL_{table}.DBF was written into {made}, not into {attributes}")

    def play_module(self, lines):
        """Plays the CAD-side module's steps with the stand-in's script
        player; answers the journal's lines, one a step."""
        script = os.path.join(self.desktop.home, "modul.txt")
        journal = os.path.join(self.desktop.home, "modul-journal.txt")
        if os.path.exists(journal):
            os.remove(journal)
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        player = self.desktop.run([os.path.join(self.bin_dir, "tessarin-cadhost"), "--play", script,
                                   "--journal", journal], timeout=60)
        answers = open(journal).read().splitlines() if os.path.exists(journal) else []
        if player.returncode not in (0, 1) or len(answers) < len(lines):
            raise StepFailed(f"the script player failed: {answers[-3:]} {player.stderr.strip()}")
        return answers[-len(lines):]

    def expect_project_window(self, name):
        """Waits for the project's window; a box in its place fails the step."""
        def opened():
            box = self.box()
            if box is not None:
                raise StepFailed(f"a box instead of the project window of {name!r}: {box.texts()}")
            return bool(self.view.window_nodes(name))
        self.wait_until(opened, f"no project window {name!r}", timeout=20)

    def close_project_window(self, name):
        self.view.activate(MAIN_TITLE)
        self.view.click(self.view.find("page tab", re.compile("Projektinformationen"), window=name))
        self.view.keys("ctrl+F4")
        self.wait_until(lambda: not self.view.window_nodes(name), f"Ctrl+F4 did not close {name!r}")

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
        pid = self.cad_pid()
        if pid is None:
            raise StepFailed("the CAD program is not running")
        return ProgramView(self.desktop, pid)

    def delete_drawing(self):
        self.back_from_cad()
        self.view.click(self.drawing_item("Plan2"))
        self.view.right_click(self.drawing_item("Plan2"))
        # The context menu is not in the accessibility tree: the planner
        # chooses "&Löschen..." by its underlined letter.
        self.view.keys("l")
        self.view.wait_for_window("Zeichnung löschen", timeout=10)
        self.check_now()
        question = self.view.find("label", re.compile(r"Plan2\.DWG", re.I), window="Zeichnung löschen").name
        if "wirklich löschen?" not in question:
            raise StepFailed(f"the question does not ask: {question!r}")
        self.view.press("push button", "Ja", window="Zeichnung löschen")
        self.view.wait_for_window("Zeichnung löschen", gone=True)
        if _exists_ignoring_case(os.path.join(self.projects, PROJECT, "CAD", "PLAN2.DWG")):
            raise StepFailed("PLAN2.DWG is still there")
        self.drawing_item("Plan1")
        # Neither the list nor the information panel, its preview or its
        # change list shows the deleted drawing, and nothing can open it.
        deadline = time.monotonic() + 10
        while True:
            left = [n for n in self.view.window_nodes(PROJECT) if any("plan2" in t.lower() for t in n.texts())]
            enabled = [n.name for n in self.view.window_nodes(PROJECT)
                       if n.role == "push button" and n.name in ("Öffnen", "Bilanz", "Zuordnen") and n.enabled]
            if not left and not enabled:
                break
            if time.monotonic() > deadline:
                raise StepFailed(f"after deleting Plan2 the project window still shows {left} "
                                 f"and offers {enabled}")
            time.sleep(0.3)

    def menu_bar_by_keys(self):
        """From the project window the keyboard reaches the main window's
        menu bar: F10 or a lone Alt highlights "Datei" and Down opens it; Alt
        with a menu's letter opens that menu, although the project window's
        "&Details" and "&Große Symbole" carry the same letters."""
        self.back_from_cad()
        self.view.activate(MAIN_TITLE)
        self.view.click(self.drawing_item("Plan1"))

        def views():
            return {n.name: n.checked for n in self.view.window_nodes(PROJECT) if n.role == "radio button"}

        before = views()
        if not {"Details", "Große Symbole"} <= set(before):
            raise StepFailed(f"the project window shows no view choice with Details and Große Symbole: {before}")
        for keys, item in ((("F10", "Down"), "Projekt neu"), (("alt", "Down"), "Projekt neu"),
                           (("alt+d",), "Projekt neu"), (("alt+g",), "BauGB")):
            self.view.keys(*keys)
            try:
                self.view.find("menu item", item, timeout=None)
            except LookupError:
                raise StepFailed(f"{' then '.join(keys)} in the project window opened no menu with {item!r}")
            self.view.keys("Escape", "Escape")
            self.wait_until(lambda: not any(n.role == "menu item" and n.name == item for n in self.view.nodes()),
                            f"Escape did not close the menu with {item!r}")
        if views() != before:
            raise StepFailed(f"the menu keys switched the project window's view: {before} became {views()}")

    def active_title(self):
        return self.desktop.run(["xdotool", "getactivewindow", "getwindowname"]).stdout.strip()

    def wait_for_active(self, title, failure, timeout=None):
        self.wait_until(lambda: self.active_title() == title,
                        f"{failure}; the active window is {self.active_title()!r}", timeout)

    def menu_keys_from_explorer(self):
        """With the project explorer in front of the main window, as after
        the first start, F10 or a lone Alt brings the main window forward
        with its first menu highlighted (Down opens "Datei"), and Ctrl+N
        starts the project wizard."""
        for keys in ("F10", "alt"):
            self.view.activate(EXPLORER)
            self.view.keys(keys)
            self.wait_for_active(MAIN_TITLE, f"{keys} in the explorer did not bring the main window forward")
            self.view.keys("Down")
            try:
                self.view.find("menu item", "Projekt neu", timeout=None)
            except LookupError:
                raise StepFailed(f"{keys} then Down in the explorer opened no menu with 'Projekt neu'")
            self.view.keys("Escape", "Escape")
            self.wait_until(lambda: not any(n.role == "menu item" and n.name == "Projekt neu"
                                            for n in self.view.nodes()),
                            "Escape did not close the menu")
        self.view.activate(EXPLORER)
        self.view.keys("ctrl+n")
        try:
            self.view.wait_for_window(WIZARD, timeout=20)
        except LookupError:
            raise StepFailed("Ctrl+N in the explorer started no project wizard")
        self.view.keys("Escape")
        self.view.wait_for_window(WIZARD, gone=True)

    def open_project_from_explorer_by_keys(self):
        """The project window closed with Ctrl+F4, the project is chosen in
        the explorer with the arrow keys and opened with Enter: its window
        opens in front, with a control that has the keys."""
        self.back_from_cad()
        self.view.activate(MAIN_TITLE)
        self.view.keys("ctrl+F4")
        self.wait_until(lambda: not self.view.window_nodes(PROJECT), "Ctrl+F4 left the project window open")
        self.view.activate(EXPLORER)
        # The root, then the one project below it.
        self.view.keys("Home", "Down")
        self.view.keys("Return")
        self.view.find("page tab", "Zeichnungen", timeout=20)
        self.wait_for_active(MAIN_TITLE, "the project opened from the explorer did not come to the front")
        focused = [n for n in self.view.window_nodes(PROJECT) if n.focused]
        if not focused:
            raise StepFailed("the project window opened from the explorer has no control with the keys")

    def choose_drawing_by_keys(self):
        """On the drawings tab of the project window just opened, the list
        reached with Tab and a drawing in it with the arrow keys: "Öffnen"
        and "Zuordnen" are offered for it."""
        self.drawings_tab()

        def list_focused():
            return any(n.focused and n.role in ("table", "tree table", "tree", "list")
                       for n in self.view.window_nodes(PROJECT))

        for _ in range(20):
            if list_focused():
                break
            self.view.keys("Tab")
        else:
            focused = [n for n in self.view.window_nodes(PROJECT) if n.focused]
            raise StepFailed(f"Tab does not reach the list of drawings; the keys are with {focused}")
        self.view.keys("End")
        offered = lambda: {n.name for n in self.view.window_nodes(PROJECT)
                           if n.role == "push button" and n.enabled} >= {"Öffnen", "Zuordnen"}
        self.wait_until(offered, "a drawing reached with the arrow keys left 'Öffnen' and 'Zuordnen' off")

    def attach_drawing_and_come_back(self):
        """A drawing chosen in the list, a note typed about it and the drawing
        attached with "Zuordnen" (clicked with the mouse); the planner looks at
        it in the CAD window and puts that down to the task bar again: back in
        the project window, the keys are in the list of drawings, not on the
        button or in the note."""
        self.back_from_cad()
        self.view.activate(MAIN_TITLE)
        self.drawings_tab()
        self.view.click(self.drawing_item("Plan1"))
        self.view.press("radio button", "Übersicht")
        self.view.click(self.view.find("text", "Zeichnungsinformation", window=MAIN_TITLE))
        self.view.type("Grenze zur Große Straße 5 prüfen")
        self.view.press("push button", "Zuordnen")
        # The planner looks at the attached drawing in the CAD window.
        for wid in self.desktop.run(["xdotool", "search", "--name", "^AutoCAD Map"]).stdout.split():
            self.desktop.run(["xdotool", "windowactivate", "--sync", wid], timeout=10)
        self.back_from_cad()
        self.wait_for_active(MAIN_TITLE, "the main window did not come back when the CAD window went down")

        def focused():
            return [(n.role, n.name) for n in self.view.window_nodes(PROJECT) if n.focused]

        self.wait_until(lambda: any(role in ("table", "tree table", "tree", "list") for role, _ in focused()),
                        f"back from the CAD window the keys are with {focused()}, not the list of drawings")
        self.view.keys("Down")
        try:
            self.view.find("label", re.compile(r"PLAN2\.DWG", re.I), window=MAIN_TITLE, timeout=10)
        except LookupError:
            raise StepFailed(f"Down in the list of drawings did not choose Plan2; the keys are with {focused()}")

    def edit_designation(self):
        # The editor is larger than the first main window; the planner gives
        # the main window the whole screen first.
        self.view.maximise(MAIN_TITLE)
        self.menu("Objektverwaltung", "Aktuelles Profil bearbeiten")
        editor = self.view.find(role=re.compile("frame"), name="Objektverwaltung [Standard]", timeout=30).name
        self.check_now()
        code, name = DESIGNATION
        for _ in range(5):
            if self.view.find("text", text=re.compile(r"^\d{5}$"), window=editor).text == code:
                break
            self.view.press("push button", "Nächste >", window=editor)
        field = self.view.find("text", text=name, window=editor, timeout=5)
        self.view.click(field)
        self.view.keys("End")
        self.view.type(DESIGNATION_ADDITION)
        if not self.view.find("push button", "Übernehmen", window=editor).enabled:
            raise StepFailed("Übernehmen is not enabled while typing")
        self.view.press("push button", "Übernehmen", window=editor)
        changed = name + DESIGNATION_ADDITION
        # Saved: the tree is rebuilt with the new name, nothing is left to save.
        self.view.find(name=f"{code} {changed}", window=editor, timeout=20)
        self.wait_until(lambda: not self.view.find("push button", "Übernehmen", window=editor).enabled,
                        "Übernehmen is still enabled after saving")
        records = [r for r in self.dbf_records(self.program_folder("DODIRID.DBF")) if r["CODE_NR"] == code]
        if [(r["TYPUS"], r["USERMOD"]) for r in records] != [(changed, "T")]:
            raise StepFailed(f"the catalogue holds {[(r['TYPUS'], r['USERMOD']) for r in records]} "
                             f"for {code}, not {changed!r} changed by the user")
        self.view.press("push button", "Beenden", window=editor)
        self.wait_until(lambda: not self.view.window_nodes(editor), "the editor did not close")

    def open_editor_with_a_change(self):
        """Opens the designation editor on DESIGNATION and types into its
        name without saving; answers the editor's title and the typed name."""
        self.menu("Objektverwaltung", "Aktuelles Profil bearbeiten")
        editor = self.view.find(role=re.compile("frame"), name="Objektverwaltung [Standard]", timeout=30).name
        code, _ = DESIGNATION
        for _ in range(5):
            if self.view.find("text", text=re.compile(r"^\d{5}$"), window=editor).text == code:
                break
            self.view.press("push button", "Nächste >", window=editor)
        saved = self.catalogue_record(code)["TYPUS"]
        self.view.click(self.view.find("text", text=saved, window=editor, timeout=5))
        self.view.keys("End")
        self.view.type(UNSAVED_ADDITION)
        return editor, saved + UNSAVED_ADDITION

    def catalogue_record(self, code):
        records = [r for r in self.dbf_records(self.program_folder("DODIRID.DBF")) if r["CODE_NR"] == code]
        if len(records) != 1:
            raise StepFailed(f"the catalogue holds {len(records)} records of {code}")
        return records[0]

    def answer_save_question(self, answer):
        """Waits for the editor's question whether to save and answers it."""
        self.view.find("label", SAVE_QUESTION, window=SAVE_QUESTION_CAPTION, timeout=10)
        self.view.press("push button", answer, window=SAVE_QUESTION_CAPTION)
        self.wait_until(lambda: not self.view.window_nodes(SAVE_QUESTION_CAPTION),
                        f"the question stayed after {answer!r}")

    def expect_editor_kept(self, editor, typed, before):
        """The editor is still open with the typed name on screen, and the
        catalogue is as it was."""
        time.sleep(1)
        if not self.view.window_nodes(editor):
            raise StepFailed("the editor closed")
        self.view.find("text", text=typed, window=editor, timeout=5)
        after = self.dbf_records(self.program_folder("DODIRID.DBF"))
        if after != before:
            changed = [a for a, b in zip(after, before) if a != b]
            raise StepFailed(f"the catalogue changed: {changed}")

    def cancel_save_question(self):
        before = self.dbf_records(self.program_folder("DODIRID.DBF"))
        editor, typed = self.open_editor_with_a_change()
        self.view.press("push button", "Beenden", window=editor)
        self.view.find("label", SAVE_QUESTION, window=SAVE_QUESTION_CAPTION, timeout=10)
        self.check_now()
        self.answer_save_question("Abbrechen")
        self.expect_editor_kept(editor, typed, before)
        # Escape answers the question as Abbrechen does.
        self.view.press("push button", "Beenden", window=editor)
        self.view.find("label", SAVE_QUESTION, window=SAVE_QUESTION_CAPTION, timeout=10)
        self.view.keys("Escape")
        self.wait_until(lambda: not self.view.window_nodes(SAVE_QUESTION_CAPTION), "Escape left the question up")
        self.expect_editor_kept(editor, typed, before)
        self.close_editor_discarding(editor, before)

    def close_editor_discarding(self, editor, before):
        self.view.press("push button", "Beenden", window=editor)
        self.answer_save_question("Nein")
        self.wait_until(lambda: not self.view.window_nodes(editor), "Nein did not close the editor")
        if self.dbf_records(self.program_folder("DODIRID.DBF")) != before:
            raise StepFailed("Nein wrote the change")

    def cancel_end_with_unsaved_edits(self):
        """With a change in the editor the planner ends the program: it asks
        whether to save, and Abbrechen keeps it running. Then the planner
        closes the editor with Nein."""
        before = self.dbf_records(self.program_folder("DODIRID.DBF"))
        editor, typed = self.open_editor_with_a_change()
        self.menu("Datei", "Beenden")
        # Kardune.INI asks to confirm the end first.
        self.view.find("label", "Das Programm wird beendet!", window="Kardune Tessarin", timeout=10)
        self.view.press("push button", "Ja", window="Kardune Tessarin")
        self.answer_save_question("Abbrechen")
        if not self.program.running():
            raise StepFailed("Abbrechen in the save question did not stop the end")
        if self.box() is not None:
            raise StepFailed(f"after Abbrechen the end went on to {self.box().name!r}")
        self.expect_editor_kept(editor, typed, before)
        self.close_editor_discarding(editor, before)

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
        failed = [a for a in answers[1:] if not a.endswith('-> "1"')]
        if player.returncode != 0 or failed or len(answers) != len(lines):
            raise StepFailed(f"the script player failed: {failed or answers[-3:]} {player.stderr.strip()}")
        self.view.click(self.drawing_item("Plan1"))
        self.view.press("push button", "Bilanz")
        self.view.wait_for_window(BALANCE)
        self.check_now()
        tabs = [n.name for n in self.view.window_nodes(BALANCE) if n.role == "page tab"]
        if tabs != ["Schematische Darstellung Flächen", "Tabelle Flächen"]:
            raise StepFailed(f"the balance window's tabs are {tabs}")
        if self.view.find("page tab list", window=BALANCE).name != tabs[0]:
            raise StepFailed("the balance window does not open on its schema")
        if any(n.name == "AutoZoom" for n in self.view.window_nodes(BALANCE)):
            raise StepFailed("a balance window opened from the drawings tab offers AutoZoom")
        self.view.press("page tab", "Tabelle Flächen", window=BALANCE)
        headings, rows = self.balance_list()
        if headings != BALANCE_HEADINGS:
            raise StepFailed(f"the list's columns are {headings}")
        # One row per object in code order and no total; the numbers as a
        # German reads them, each column with its own fixed decimals.
        written = rows_in_code_order()
        if [(row[0], row[1], row[4]) for row in rows] != [(code, name, oid) for code, name, _, oid in written]:
            raise StepFailed(f"the list shows {rows}, not the objects written {written}")
        check_numbers("the column Fläche (m²)", [row[2] for row in rows], [size for _, _, size, _ in written])
        check_numbers("the column Fläche (ha)", [row[3] for row in rows],
                      [size / 10000 for _, _, size, _ in written])
        if self.view.find("push button", "Zeigen...", window=BALANCE).enabled:
            raise StepFailed("Zeigen... is enabled before an object was chosen")

    def balance_list(self):
        """The headings and rows of the balance list that shows."""
        cells = [n for n in self.view.window_nodes(BALANCE) if n.role in ("table column header", "table cell")]
        headings = [n.name for n in cells if n.role == "table column header" and n.name]
        width = len([n for n in cells if n.role == "table column header"])
        values = [n.name for n in cells if n.role == "table cell"]
        return headings, [values[i:i + width] for i in range(0, len(values), width)]

    def export_balance(self):
        folder = os.path.join(self.projects, PROJECT, "SACHDAT")
        self.view.press("push button", "Excel...", window=BALANCE)
        # The desktop opens the workbook with its spreadsheet program.
        self.wait_until(lambda: os.path.exists(self.opened_workbooks), "no workbook was opened", timeout=20)
        opened = open(self.opened_workbooks).read().splitlines()
        books = [f for f in os.listdir(folder) if f.lower().endswith(".xlsx")]
        if opened != [os.path.join(folder, "PLAN1.xlsx")] or books != ["PLAN1.xlsx"]:
            raise StepFailed(f"the workbooks {books} are in {folder}; the desktop opened {opened}")
        if self.box() is not None:
            raise StepFailed(f"the export showed the box {self.box().name!r}")
        read = self.desktop.run(["/usr/bin/python3", "-c", WORKBOOK_READER, opened[0]])
        if read.returncode != 0:
            raise StepFailed(f"openpyxl cannot read the workbook: {read.stderr.strip()[-400:]}")
        sheets = json.loads(read.stdout)
        if list(sheets) != ["Flächenbilanz"]:
            raise StepFailed(f"the workbook's sheets are {list(sheets)}")
        cells = sheets["Flächenbilanz"]
        expect_cells(cells, {"A1": "Flächenbilanz für " + os.path.join(folder, "PLAN1"),
                             "A4": "Einzelnachweis der Flächen (aufgelistet nach Schlüsselnummer)",
                             "A6": "Schlüssel", "C6": "Größe m²", "D6": "Größe ha", "E6": "ID"})
        # One row per object from row 7, then three empty rows and the sums
        # per code: real numbers, the object id as text.
        written = rows_in_code_order()
        for row, (code, name, size, oid) in enumerate(written, start=7):
            expect_cells(cells, {f"A{row}": code, f"B{row}": name, f"C{row}": size, f"D{row}": size / 10000})
            if str(cells.get(f"E{row}", "")).strip() != oid:
                raise StepFailed(f"cell E{row} holds {cells.get(f'E{row}')!r}, not the id {oid}")
        summed = 7 + len(written) + 3
        expect_cells(cells, {f"A{summed}": "Kumulierter Nachweis der Flächen (aufgelistet nach Schlüsselnummer)",
                             f"A{summed + 2}": "Schlüssel"})
        runs = balance_runs()
        for row, (code, (name, total)) in enumerate(sorted(runs.items()), start=summed + 3):
            expect_cells(cells, {f"A{row}": code, f"B{row}": name, f"C{row}": total, f"D{row}": total / 10000})
        after = summed + 3 + len(runs)
        if any(int(re.sub(r"\D", "", ref)) >= after for ref in cells):
            raise StepFailed(f"the workbook holds more than the sums: {cells}")

    def export_balance_without_program(self):
        """The planner's desktop has lost its spreadsheet program: "Excel..."
        is still offered and writes the next workbook, which a box names;
        "OK" closes it."""
        folder = os.path.join(self.projects, PROJECT, "SACHDAT")
        self.desktop.dissociate(WORKBOOK_TYPE, "tabellen")
        self.view.press("push button", "Excel...", window=BALANCE)
        self.wait_until(lambda: self.box() is not None, "the export without a spreadsheet program showed no box",
                        timeout=None)
        box = self.box().name
        self.check_now()
        said = " ".join(" ".join(n.texts()) for n in self.view.window_nodes(box) if n.role == "label")
        written = os.path.join(folder, "PLAN1 (2).xlsx")
        if written not in said:
            raise StepFailed(f"the box {box!r} does not name the workbook {written}: {said!r}")
        if not os.path.isfile(written):
            raise StepFailed(f"the box names {written}, which was not written")
        opened = open(self.opened_workbooks).read().splitlines()
        if opened != [os.path.join(folder, "PLAN1.xlsx")]:
            raise StepFailed(f"a program was asked to open {opened[1:]} without being associated")
        self.view.press("push button", "OK", window=box)
        self.view.wait_for_window(box, gone=True, timeout=None)

    def print_balance(self):
        pdf = os.path.join(self.desktop.home, "Druck", "bilanz.pdf")
        os.makedirs(os.path.dirname(pdf), exist_ok=True)
        self.view.press("push button", "Drucken...", window=BALANCE)
        self.view.wait_for_window(PREVIEW)
        self.check_now()
        self.view.press("push button", "Drucken", window=PREVIEW)
        self.view.wait_for_window(PRINT_DIALOG)
        self.check_now()
        # No printer on this desktop: the dialog prints into a PDF file.
        target = self.view.find("text", "Ausgabedatei:", window=PRINT_DIALOG)
        self.view.click(target)
        self.view.keys("ctrl+a")
        self.view.type(pdf)
        self.view.press("push button", "Drucken", window=PRINT_DIALOG)
        self.wait_for_file(pdf)
        self.view.wait_for_window(PREVIEW, gone=True)
        text = ""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            # The PDF's fonts join "fl" into one glyph.
            text = unicodedata.normalize("NFKC", self.desktop.run(["pdftotext", "-layout", pdf, "-"]).stdout)
            if "Kumulierter Nachweis" in text:
                break
            time.sleep(0.3)
        lines = [line for line in text.splitlines() if line.strip()]
        if not lines or not lines[0].startswith("Flächenbilanz für PLAN1 "):
            raise StepFailed(f"the printout's title is not the balance's: {text[:300]!r}")
        # The objects, then the sums per code; no total.
        rows = [printed_row(line) for line in lines if re.match(r"\d{5} ", line)]
        written = rows_in_code_order()
        runs = sorted(balance_runs().items())
        expected = [(code, name, [oid]) for code, name, _, oid in written]
        expected += [(code, name, []) for code, (name, _) in runs]
        if [(code, name, rest[:1]) for code, name, _, rest in rows] != expected:
            raise StepFailed(f"the printed rows are {rows}, not {expected}")
        sizes = [size for _, _, size, _ in written] + [total for _, (_, total) in runs]
        check_numbers("the printed column Fläche (m²)", [numbers[0] for _, _, numbers, _ in rows], sizes)
        check_numbers("the printed column Fläche (ha)",
                      [numbers[1] for _, _, numbers, _ in rows if len(numbers) > 1], [size / 10000 for size in sizes])
        # The planner closes the balance window with Escape.
        self.view.activate(BALANCE)
        self.view.keys("Escape")
        self.view.wait_for_window(BALANCE, gone=True, timeout=10)

    def export_balance_while_the_desktop_hangs(self):
        """The desktop's query for the workbook's program hangs. "Excel..."
        writes the next workbook, and the program goes on answering while
        the query runs: its accessibility tree, a click on the list's page,
        and Escape, which closes the balance window. Nothing of the query
        runs on after that, and no box comes."""
        folder = os.path.join(self.projects, PROJECT, "SACHDAT")
        note = self.desktop.env["HANGING_QUERY_NOTE"]
        query = os.path.join(self.stand_ins, "xdg-mime")
        with open(query, "w") as f:
            f.write(HANGING_QUERY)
        os.chmod(query, 0o755)
        processes = []
        try:
            self.view.click(self.drawing_item("Plan1"))
            self.view.press("push button", "Bilanz")
            self.view.wait_for_window(BALANCE)
            before = {f for f in os.listdir(folder) if f.lower().endswith(".xlsx")}
            self.view.press("push button", "Excel...", window=BALANCE)
            self.wait_until(lambda: os.path.exists(note), "the program did not ask the desktop", timeout=20)
            processes = [(int(pid), _start_time(int(pid))) for pid in open(note).read().split()]
            written = {f for f in os.listdir(folder) if f.lower().endswith(".xlsx")} - before
            if len(written) != 1:
                raise StepFailed(f"the export wrote {sorted(written)} instead of one workbook")
            self.view.press("page tab", "Tabelle Flächen", window=BALANCE)
            self.wait_until(lambda: self.view.find("page tab list", window=BALANCE).name == "Tabelle Flächen",
                            "the balance window did not change its page while the desktop was asked")
            if not any(_runs(process) for process in processes):
                raise StepFailed("the query ended before the test looked at the window")
            if self.box() is not None:
                raise StepFailed(f"the box {self.box().name!r} came while the desktop was asked")
            self.view.activate(BALANCE)
            self.view.keys("Escape")
            self.view.wait_for_window(BALANCE, gone=True, timeout=10)
            self.wait_until(lambda: not any(_runs(process) for process in processes),
                            f"the query's processes {[pid for pid, _ in processes]} run on after the window closed")
            if self.box() is not None:
                raise StepFailed(f"the closed window showed the box {self.box().name!r}")
        finally:
            os.remove(query)
            for pid, started in processes:
                if _runs((pid, started)):
                    os.kill(pid, signal.SIGKILL)

    def play_cad_side(self, lines):
        """Lets the stand-in's script player ask the program what the CAD
        side would, in the active project; answers its journal's lines."""
        script = os.path.join(self.desktop.home, "modul-fenster.txt")
        journal = os.path.join(self.desktop.home, "modul-fenster-journal.txt")
        lines = ["get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT"] + lines
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        if os.path.exists(journal):
            os.remove(journal)
        player = self.desktop.run([os.path.join(self.bin_dir, "tessarin-cadhost"), "--play", script,
                                   "--journal", journal], timeout=60)
        answers = open(journal).read().splitlines() if os.path.exists(journal) else []
        if player.returncode != 0 or len(answers) != len(lines):
            raise StepFailed(f"the script player failed: {answers[-3:]} {player.stderr.strip()}")
        return answers

    def question_in_front_of_the_cad_sides_balance(self):
        """The CAD side shows the balance PLAN1: a window that stays above
        the others, here over the middle of the main window, where its boxes
        open. The planner chooses "Beenden": the question "Das Programm wird
        beendet!" opens in front of the balance window, and a click on
        "Nein" with the mouse answers it. Escape closes the balance window."""
        self.play_cad_side(["call $PROJEKT.SHOWFLBIL PLAN1"])
        self.view.wait_for_window(BALANCE)
        _, _, x, y, w, h = next(window for window in self.view.windows() if window[1] == MAIN_TITLE)
        balance = self.view.window_id(BALANCE)
        _, _, _, _, bw, bh = next(window for window in self.view.windows() if window[0] == balance)
        self.desktop.run(["xdotool", "windowmove", "--sync", balance, str(x + (w - bw) // 2),
                          str(y + (h - bh) // 2)], timeout=10)
        self.menu("Datei", "Beenden")
        no = self.view.find("push button", "Nein", window="Kardune Tessarin", timeout=10)
        self.check_now()
        self.view.click(no)
        self.wait_until(lambda: not self.view.window_nodes("Kardune Tessarin"),
                        "a click on Nein did not answer the question: the balance window lies over it")
        if not self.program.running():
            raise StepFailed("Nein ended the program")
        self.view.activate(BALANCE)
        self.view.keys("Escape")
        self.view.wait_for_window(BALANCE, gone=True, timeout=10)

    def object_list_of_the_cad_side(self):
        """The CAD side shows the objects of PLAN1: "Kardune-Objekte" opens
        wholly on the screen, its title bar included, and lends the main
        window the keys of its menus: F10 or a lone Alt there brings the main
        window forward with "Datei" highlighted (Down opens it), a menu's
        letter with Alt opens that menu."""
        self.play_cad_side(["call $PROJEKT.SHOWOBJLIST PLAN1"])
        self.view.wait_for_window(OBJECTS)
        objects = self.view.window_id(OBJECTS)
        _, _, x, y, w, h = next(window for window in self.view.windows() if window[0] == objects)
        extents = self.desktop.run(["xprop", "-id", objects, "_NET_FRAME_EXTENTS"]).stdout
        left, right, top, bottom = ([int(v) for v in re.findall(r"\d+", extents.split("=", 1)[-1])] + [0] * 4)[:4]
        if not program_view.lies_on_screen(x - left, y - top, w + left + right, h + top + bottom):
            raise StepFailed(f"the frame of {OBJECTS!r} at {x - left},{y - top} size "
                             f"{w + left + right}x{h + top + bottom} reaches past the screen")
        for keys, item in ((("F10", "Down"), "Projekt neu"), (("alt", "Down"), "Projekt neu"),
                           (("alt+d",), "Projekt neu"), (("alt+o",), "Aktuelles Profil bearbeiten")):
            self.view.activate(OBJECTS)
            self.view.keys(*keys)
            try:
                self.view.find("menu item", item, timeout=None)
            except LookupError:
                raise StepFailed(f"{' then '.join(keys)} in {OBJECTS!r} opened no menu with {item!r}")
            self.view.keys("Escape", "Escape")
            self.wait_until(lambda: not any(n.role == "menu item" and n.name == item for n in self.view.nodes()),
                            f"Escape did not close the menu with {item!r}")
        self.view.activate(OBJECTS)
        self.view.keys("alt+F4")
        self.view.wait_for_window(OBJECTS, gone=True, timeout=10)

    def law_text_without_program(self):
        """The office has put the BauNVO into SYS as the Windows help file it
        has; this desktop has no program for such files. The planner chooses
        it from the law texts and is told so in a box that names the file,
        which "OK" closes."""
        law = os.path.join(self.desktop.env["XDG_DATA_HOME"], "tessarin", "SYS", "BauNVO.HLP")
        with open(law, "wb") as f:
            f.write(b"?_\x03\x00Baunutzungsverordnung")
        self.menu("Gesetzestexte", "BauNVO")
        self.wait_until(lambda: self.box() is not None, "choosing the BauNVO showed no box", timeout=30)
        box = self.box().name
        if box != "Gesetzestexte":
            raise StepFailed(f"the box {box!r} came instead of the law texts' box")
        self.check_now()
        said = " ".join(" ".join(n.texts()) for n in self.view.window_nodes(box) if n.role == "label")
        if law not in said or "kein Programm" not in said:
            raise StepFailed(f"the box does not name {law} as a file without a program: {said!r}")
        self.view.press("push button", "OK", window=box)
        self.view.wait_for_window(box, gone=True, timeout=10)

    def main_window_geometry(self):
        for _, title, x, y, w, h in self.view.windows():
            if title == MAIN_TITLE:
                return x, y, w, h
        raise StepFailed(f"no main window; windows {self.view.window_titles()}")

    def long_status_messages(self):
        """A project with a long name: opening it writes long messages into
        the status bar ("Ich setze die Werte für: ..."); the main window
        keeps its place and size."""
        before = self.main_window_geometry()
        self.new_project(LONG_PROJECT)
        self.view.find(role=re.compile("frame"), name=LONG_PROJECT, timeout=20)
        # Once the program has done what opening the project makes it do.
        ScreenChecks(self.view).idle(self.current_step)
        after = self.main_window_geometry()
        if after != before:
            raise StepFailed(f"the main window went from {before} to {after} (x, y, width, height)")

    def description_edit(self, window):
        return self.control_with_tip(window, "text", DESCRIPTION_TIP)

    def close_project_with_unsaved_description(self):
        """The planner types a description on "Projektinformationen" of the
        project with the long name and closes the window with Ctrl+F4
        without saving: the window asks; Abbrechen keeps it with the text
        and the project table as it was, Nein closes it and writes
        nothing."""
        before = self.dbf_records(self.program_folder("PROJEKTE.DBF"))
        typed = "Entwurf vom Dienstag"
        self.view.click(self.description_edit(LONG_PROJECT))
        self.view.type(typed)
        self.view.keys("ctrl+F4")
        self.view.find("label", SAVE_QUESTION, window=PROJECT_QUESTION_CAPTION, timeout=10)
        self.check_now()
        self.view.press("push button", "Abbrechen", window=PROJECT_QUESTION_CAPTION)
        self.wait_until(lambda: not self.view.window_nodes(PROJECT_QUESTION_CAPTION),
                        "the question stayed after Abbrechen")
        # Once the program has done whatever the answer makes it do.
        ScreenChecks(self.view).idle(self.current_step)
        if self.description_edit(LONG_PROJECT).text != typed:
            raise StepFailed("after Abbrechen the typed description is gone")
        if self.dbf_records(self.program_folder("PROJEKTE.DBF")) != before:
            raise StepFailed("after Abbrechen the project table changed")
        self.view.click(self.description_edit(LONG_PROJECT))
        self.view.keys("ctrl+F4")
        self.view.find("label", SAVE_QUESTION, window=PROJECT_QUESTION_CAPTION, timeout=10)
        self.view.press("push button", "Nein", window=PROJECT_QUESTION_CAPTION)
        self.wait_until(lambda: not self.view.window_nodes(LONG_PROJECT), "Nein did not close the project window")
        if self.dbf_records(self.program_folder("PROJEKTE.DBF")) != before:
            raise StepFailed("Nein wrote the description into the project table")

    def end_refused_with_explorer_open(self):
        """With the project explorer open the planner chooses "Beenden" and
        answers the confirmation with Nein: nothing has closed, the
        explorer neither while the question is up nor after it."""
        self.menu("Datei", "Projektexplorer")
        self.view.wait_for_window(EXPLORER)
        self.menu("Datei", "Beenden")
        self.view.find("label", "Das Programm wird beendet!", window="Kardune Tessarin", timeout=10)
        if EXPLORER not in self.view.window_titles():
            raise StepFailed("the explorer closed before the end was confirmed")
        self.view.press("push button", "Nein", window="Kardune Tessarin")
        self.wait_until(lambda: not self.view.window_nodes("Kardune Tessarin"), "the question stayed after Nein")
        ScreenChecks(self.view).idle(self.current_step)
        if not self.program.running():
            raise StepFailed("Nein ended the program")
        if EXPLORER not in self.view.window_titles():
            raise StepFailed("after Nein the explorer is closed")

    def check_now(self):
        """The checks of where windows lie and what language they speak, while
        a window that the step closes again is up."""
        checks = ScreenChecks(self.view)
        for finding in checks.placement(self.current_step) + checks.language(self.current_step):
            self.report(finding)

    def wait_until(self, condition, failure, timeout=None):
        """Waits for the condition; unless told a timeout, within the
        journey's time limit, as a busy machine is slow, not wrong."""
        deadline = program_view.wait_deadline(timeout)
        while not condition():
            if time.monotonic() > deadline:
                raise StepFailed(failure)
            time.sleep(0.3)

    def program_folder(self, name):
        return os.path.join(self.desktop.env["XDG_DATA_HOME"], "tessarin", "VUV", name)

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
        """The CAD program that this journey's program started: the owner of
        an automation name on this desktop's own bus that runs the stand-in
        of this build (a copy elsewhere on the machine has another bus)."""
        cadhost = os.path.join(self.bin_dir, "tessarin-cadhost")
        for name in self.desktop.bus_names():
            if name.startswith("org.tessarin.auto."):
                pid = self.desktop.bus_name_owner(name)
                if pid is not None and executable(pid) == cadhost:
                    return pid
        return None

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


def rows_in_code_order():
    """BALANCE_ROWS as the balance table orders them: by code, and as written
    within one code."""
    return sorted(BALANCE_ROWS, key=lambda row: row[0])


def balance_runs():
    """The area per code of BALANCE_ROWS, with the name of its first row."""
    runs = {}
    for code, name, size, _ in BALANCE_ROWS:
        first, total = runs.get(code, (name, 0.0))
        runs[code] = (first, total + size)
    return runs


def german_value(text):
    """The value of a number as a German writes it (decimal comma, thousands
    grouped with points or not at all); None for any other text."""
    if not re.fullmatch(r"-?(\d{1,3}(\.\d{3})+|\d+)(,\d+)?", text):
        return None
    return float(text.replace(".", "").replace(",", "."))


def decimals(text):
    return len(text.split(",", 1)[1]) if "," in text else 0


def printed_row(line):
    """A printed balance line: code, name, the numbers that follow the name
    (as texts) and the words after them."""
    words = line.split()
    first = next((i for i in range(1, len(words)) if german_value(words[i]) is not None), len(words))
    last = next((i for i in range(first, len(words)) if german_value(words[i]) is None), len(words))
    return words[0], " ".join(words[1:first]), words[first:last], words[last:]


def check_numbers(where, texts, values):
    """Each text is the value as a German reads it, and all of them show the
    same number of decimals."""
    read = [german_value(t) for t in texts]
    if len(read) != len(values) or any(r is None or abs(r - v) > 1e-6 + abs(v) * 1e-9
                                       for r, v in zip(read, values)):
        raise StepFailed(f"{where} shows {texts}, not {values} with a decimal comma")
    if len({decimals(t) for t in texts}) > 1:
        raise StepFailed(f"{where} varies its decimals: {texts}")


def expect_cells(cells, expected):
    """The workbook's cells hold the expected texts, and numbers as numbers."""
    for ref, value in expected.items():
        got = cells.get(ref)
        if isinstance(value, float):
            if not isinstance(got, (int, float)) or abs(got - value) > 1e-6:
                raise StepFailed(f"cell {ref} holds {got!r}, not the number {value}")
        elif got != value:
            raise StepFailed(f"cell {ref} holds {got!r}, not {value!r}")


def _start_time(pid):
    """When process pid started, as /proc counts it; None once it ended,
    also while nobody has reaped it yet."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None
    return None if fields[0] in ("Z", "X") else fields[19]


def _runs(process):
    """Whether process (pid, start time) still runs: not when its id was
    taken again by another process."""
    pid, started = process
    return started is not None and _start_time(pid) == started


def _exists_ignoring_case(path):
    folder, name = os.path.split(path)
    return os.path.isdir(folder) and any(f.lower() == name.lower() for f in os.listdir(folder))


def _file_name(text):
    return re.sub(r"[^A-Za-z0-9]+", "-", text.encode("ascii", "replace").decode()).strip("-")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--keep", required=True)
    parser.add_argument("--time-limit", type=float, required=True,
                        help="the test's CTest limit in seconds; waits without a bound of their own end "
                             "half a minute before it, to leave time for the report and its screenshots")
    args = parser.parse_args()
    program_view.limit_waits(args.time_limit - 30)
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
