"""The real-terminal matrix: TAVIX in each terminal emulator of terminals.py, on its own Xvfb,
with keys typed through XTEST, at 80 x 25 and 80 x 24; the key probe's codes against the PC's
table; the screen read back by OCR and colour sampling.

    python3 suite.py BUILD_FOLDER [--only PROGRAM]... [--pictures DOCS]

Exits 1 when a check fails; a key a terminal cannot send in its default setup is reported, not
failed, when terminals.py names the setting that makes it work."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

import key_table
from session import Session
from terminals import TERMINALS

SAMPLE_CONFIG = ("Night Owl BBS\r\n3\r\n\r\n"
                 "Shareware Breakthrough\r\nA\r\nC:\\CDROM\\SHARE\\EZROM.CFG\r\n>25\r\nE\r\n\r\n"
                 "Games Galore\r\nB\r\nC:\\CDROM\\GAMES\\EZROM.CFG\r\n>10\r\nF\r\n\r\n"
                 "Clip Art\r\nC\r\nC:\\CDROM\\CLIPART\\EZROM.CFG\r\n>50\r\nG\r\n\r\n")
TYPED_CONFIG = ("Night Owl BBS\r\n2\r\n\r\n"
                "Games Galore\r\nG\r\nC:\\CDROM\\GAMES\\EZROM.CFG\r\n>25\r\nF\r\n\r\n"
                "Clip Art\r\nC\r\nC:\\CDROM\\CLIP\\EZROM.CFG\r\n>50\r\nG\r\n\r\n")
EXTRAS = "DISKS\r\n"
SIZES = [(80, 25), (80, 24)]
# How soon a resized window must show the question again.
REDRAW_WITHIN = 0.1


def Yellow(colour):
    red, green, blue = colour
    return red > 150 and green > 150 and blue < 110


def LightGreen(colour):
    red, green, blue = colour
    # Palettes differ: Konsole's is a bluish green (28, 220, 154), Alacritty's a yellowish
    # one (185, 202, 74); the question's yellow has more red than green.
    return green > 150 and green > red + 10 and green > blue + 40


class Checks:
    def __init__(self):
        self.failures = []
        self.passed = []

    def Expect(self, what, condition, detail=""):
        (self.passed if condition else self.failures).append(what + ("" if condition else
                                                                     ": " + detail))
        return condition


def NewFolder(scratch, name, files):
    folder = os.path.join(scratch, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for file_name, text in files.items():
        with open(os.path.join(folder, file_name), "w", newline="") as out:
            out.write(text)
    return folder


def ReadFile(folder, name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return None
    with open(path, newline="") as text:
        return text.read()


def CheckResize(session, checks, what, text):
    """Shrinks the window to 15 rows and back; the text must show again each time at once."""
    width, height = session.Geometry()
    for target in (height * 15 // 25, height):
        session.Resize(width, target)
        started = time.monotonic()
        time.sleep(REDRAW_WITHIN)
        shown = session.Screen().Shows(text)
        if not shown:
            # How late it came, for the report.
            try:
                session.WaitFor(text, patience=3)
                late = f"shown after {time.monotonic() - started:.2f} s"
            except AssertionError as error:
                late = str(error)
            checks.Expect(f"{what}: redrawn within 100 ms at {target} pixels", False, late)
            return
    checks.Expect(f"{what}: redrawn within 100 ms", True)


def TypedFirstRun(terminal, columns, rows, tavix, scratch, checks, resize):
    folder = NewFolder(scratch, "first", {"TAVIX.ADD": EXTRAS})
    session = Session(terminal, columns, rows, folder, [tavix], scratch)
    try:
        size, term = session.SizeAndTerm()
        checks.Expect("size", size == f"{rows} {columns}", f"stty size says {size}")
        checks.Expect("TERM", term == terminal.term, f"TERM is {term}")
        session.WaitFor("Would you like to create one now?")
        session.Keys("Escape")
        session.WaitFor("What is the name of your BBS?")
        session.Type("Night Owk")
        session.Keys("BackSpace")
        if resize:
            session.WaitFor("Night Ow")
            CheckResize(session, checks, "line editor", "What is the name of your BBS?")
        session.Type("l BBS")
        session.Keys("Return")
        session.WaitFor("How many CD's do you have?")
        session.Type("2")
        session.Keys("KP_Enter")
        answers = [
            ("Games Galore", "G", "C:\\CDROM\\GAMES\\EZROM.CFG", ">25", "F"),
            ("Clip Art", "C", "C:\\CDROM\\CLIP\\EZROM.CFG", ">50", "G"),
        ]
        for number, (name, key, path, security, drive) in enumerate(answers, 1):
            session.WaitFor("What is the name of the CD?", times=number)
            session.Type(name)
            session.Keys("Return")
            session.WaitFor(f"What key do you want to access the {name} CD?")
            session.Type(key)
            session.Keys("Return")
            session.WaitFor(f"Example: C:\\CDROM\\{name}\\EZROM.CFG")
            session.Type(path)
            session.Keys("KP_Enter")
            session.WaitFor(f"What is the security of {name} CD?")
            # A wrong answer wiped with Esc; the pause keeps the Esc from being Alt.
            session.Type("wrong")
            session.Keys("Escape")
            time.sleep(0.5)
            session.Type(security)
            session.Keys("Return")
            session.WaitFor("What is the CDROM drive letter of this CD?", times=number)
            session.Type(drive)
            session.Keys("Return")
            session.WaitFor("Do you want to continue? Y or N", times=number)
            session.Type("y")
        session.WaitFor("Configuration Complete... Press any key!")
        session.Keys("Return")
        session.WaitFor("What is the status of CD Games Galore ?")
        session.Type("1")
        session.WaitFor("What is the status of CD Clip Art ?")
        session.Type("3")
        code = session.WaitForExit()
        checks.Expect("first run: exit code 0", code == 0, f"exit code {code}")
        config = ReadFile(folder, "TAVIX.CFG")
        checks.Expect("first run: TAVIX.CFG as typed", config == TYPED_CONFIG, repr(config))
    finally:
        session.Close()


def SecondRun(terminal, columns, rows, tavix, scratch, checks, resize, picture):
    folder = NewFolder(scratch, "second", {"TAVIX.CFG": SAMPLE_CONFIG, "TAVIX.ADD": EXTRAS})
    session = Session(terminal, columns, rows, folder, [tavix], scratch)
    try:
        screen = session.WaitFor("What is the status of CD Shareware Breakthrough ?")
        if rows == 25:
            checks.Expect("title box shows", screen.Shows("TAVIX project"),
                          "\n  ".join(screen.lines))
        checks.Expect("date line shows", screen.Shows("Today is:"), "\n  ".join(screen.lines))
        box = screen.LineBox("What is the status of CD Shareware Breakthrough ?")
        colour = screen.picture.TextColour(box)
        checks.Expect("question in yellow", Yellow(colour), f"colour {colour}")
        if resize:
            CheckResize(session, checks, "status question",
                        "What is the status of CD Shareware Breakthrough ?")
        session.Type("1")
        screen = session.WaitFor("What is the status of CD Games Galore ?")
        box = screen.LineBox("You picked ON !")
        checks.Expect("answer shown", box is not None, "\n  ".join(screen.lines))
        if box is not None:
            colour = screen.picture.TextColour(box)
            checks.Expect("answer in light green", LightGreen(colour), f"colour {colour}")
        session.Type("2")
        screen = session.WaitFor("What is the status of CD Clip Art ?")
        if picture:
            with open(picture, "wb") as out:
                out.write(screen.picture.Png())
        session.Type("3")
        code = session.WaitForExit()
        checks.Expect("second run: exit code 0", code == 0, f"exit code {code}")
        master = ReadFile(folder, "ezrom.mas") or ""
        checks.Expect("second run: ezrom.mas has the three CDs and the extras",
                      master.count("\r\n") >= 4 and master.endswith(EXTRAS), repr(master))
    finally:
        session.Close()


def KeyProbe(terminal, probe, scratch, checks):
    """Each key of the PC's table, then a full stop as a marker; the codes read between."""
    log = os.path.join(scratch, "keys.log")
    folder = NewFolder(scratch, "probe", {})
    session = Session(terminal, 80, 25, folder, [probe, log], scratch)
    unsendable, wrong = [], []
    try:
        # Its log says when it reads keys: a near-empty screen is a poor page for the OCR.
        deadline = time.monotonic() + 20
        while not ProbeReady(log) and time.monotonic() < deadline:
            time.sleep(0.1)
        for name, keys, expected in key_table.KEYS:
            if name in terminal.unpressed:
                unsendable.append(f"{name} (not pressed: {terminal.unpressed[name]})")
                continue
            before = KeyLines(log)
            session.Keys(*keys)
            # Long enough for a lone Esc to count as Esc before the marker comes.
            time.sleep(0.3)
            session.Type(".")
            deadline = time.monotonic() + 5
            while "2E" not in KeyLines(log)[len(before):] and time.monotonic() < deadline:
                time.sleep(0.05)
            got = KeyLines(log)[len(before):]
            got = got[:got.index("2E")] if "2E" in got else got
            if got != [expected]:
                known = terminal.unsendable.get(name)
                if known is not None:
                    unsendable.append(f"{name} ({known})")
                else:
                    wrong.append(f"{name}: {' | '.join(got) or 'nothing'}, not {expected}")
        session.Keys("ctrl+c")
        session.WaitForExit()
    finally:
        session.Close()
    checks.Expect(f"keys: {len(key_table.KEYS)} read as the PC's", not wrong, "; ".join(wrong))
    return unsendable


def ProbeReady(log):
    if not os.path.exists(log):
        return False
    with open(log) as lines:
        return lines.readline().strip() == "READY"


def KeyLines(log):
    if not os.path.exists(log):
        return []
    with open(log) as lines:
        return [line.strip() for line in lines if line.strip() and line.strip() != "READY"]


def StartXvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    return server


def RunTerminal(terminal, arguments, scratch):
    build = os.path.abspath(arguments.build)
    tavix = os.path.join(build, "tavix")
    probe = os.path.join(build, "tests", "real_terminals", "tavix_key_probe")
    results = []
    for columns, rows in SIZES:
        checks = Checks()
        started = time.monotonic()
        picture = None
        if arguments.pictures and rows == 25:
            picture = os.path.join(arguments.pictures, f"terminal-{terminal.Slug()}.png")
        for step in (lambda: TypedFirstRun(terminal, columns, rows, tavix, scratch, checks,
                                           resize=rows == 25),
                     lambda: SecondRun(terminal, columns, rows, tavix, scratch, checks,
                                       resize=rows == 25, picture=picture)):
            try:
                step()
            except Exception as error:  # one failed run must not hide the next
                checks.Expect("run", False, f"{error}\n{traceback.format_exc(limit=2)}")
        unsendable = []
        if rows == 25:
            try:
                unsendable = KeyProbe(terminal, probe, scratch, checks)
            except Exception as error:
                checks.Expect("key probe", False, str(error))
        results.append((f"{columns} x {rows}", checks, unsendable,
                        time.monotonic() - started))
    return results


def Report(terminal, results):
    failed = False
    for size, checks, unsendable, seconds in results:
        state = "FAIL" if checks.failures else "ok"
        print(f"{terminal.name} {size}: {state}, {len(checks.passed)} checks passed "
              f"({seconds:.0f} s)")
        for failure in checks.failures:
            print("  FAIL " + failure.replace("\n", "\n       "))
        for key in unsendable:
            print("  not sent in its default setup: " + key)
        failed = failed or bool(checks.failures)
    sys.stdout.flush()
    return failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--only", action="append", default=[])
    parser.add_argument("--pictures")
    arguments = parser.parse_args()
    server = StartXvfb()
    failed = False
    try:
        for terminal in TERMINALS:
            if arguments.only and terminal.program not in arguments.only:
                continue
            if not terminal.Installed():
                print(f"{terminal.name}: FAIL, {terminal.program} is not installed")
                failed = True
                continue
            with tempfile.TemporaryDirectory(prefix="tavix-terminal-") as scratch:
                results = RunTerminal(terminal, arguments, scratch)
            print(f"{terminal.name} {terminal.Version()}, TERM={terminal.term}")
            failed = Report(terminal, results) or failed
    finally:
        server.terminate()
        server.wait()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
