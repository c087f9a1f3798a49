"""One program run in one terminal window on the X server: the window, keys typed into it through
XTEST as a keyboard's are, and the screen read back."""

import difflib
import os
import shlex
import subprocess
import tempfile
import time

from screen_picture import Picture

# How the screenshot is enlarged and framed for tesseract.
SCALE = 2
MARGIN = 8
PATIENCE = 20.0  # seconds for a text to show; a loaded 2-core machine is slow to draw


def Run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def Squeezed(text):
    return "".join(text.lower().split())


def ShowsText(lines, wanted):
    """Whether OCR'd lines hold the text, allowing the few letters OCR gets wrong."""
    target = Squeezed(wanted)
    for line in lines:
        squeezed = Squeezed(line)
        if target in squeezed:
            return True
        matcher = difflib.SequenceMatcher(None, target, squeezed, autojunk=False)
        matched = sum(block.size for block in matcher.get_matching_blocks())
        if len(target) >= 8 and matched >= 0.85 * len(target):
            return True
    return False


class Screen:
    """A screenshot and its text: the terminal's own dump where it has one, else what
    tesseract reads in the picture; the word boxes, for the colours, always from tesseract."""

    def __init__(self, picture, scratch, dumped=None):
        self.picture = picture
        self.scratch = scratch
        self.words = None
        if dumped is None:
            self._Read()
            self.lines = self.ocr_lines
        else:
            self.lines = dumped
        self.read_by = "OCR" if dumped is None else "dump"

    def _Read(self):
        path = os.path.join(self.scratch, "screen.pgm")
        picture = self.picture
        with open(path, "wb") as out:
            out.write(picture.ForReading(SCALE, MARGIN))
        tsv = Run("tesseract", path, "-", "--psm", "6", "tsv")
        self.words = []  # (line key, text, box in the unscaled picture)
        for row in tsv.splitlines()[1:]:
            fields = row.split("\t")
            if len(fields) == 12 and fields[11].strip():
                left, top, width, height = (int(value) // SCALE for value in fields[6:10])
                left, top = left - MARGIN, top - MARGIN
                key = (int(fields[2]), int(fields[3]), int(fields[4]))
                self.words.append((key, fields[11], (left, top, width, height)))
        self.ocr_lines = []
        for key in dict.fromkeys(word[0] for word in self.words):
            self.ocr_lines.append(" ".join(word[1] for word in self.words if word[0] == key))

    def Shows(self, text, times=1):
        return sum(1 for line in self.lines if ShowsText([line], text)) >= times

    def LineBox(self, text):
        """The box of the last line that shows the text, or None."""
        if self.words is None:
            self._Read()
        for key in reversed(list(dict.fromkeys(word[0] for word in self.words))):
            line = " ".join(word[1] for word in self.words if word[0] == key)
            if ShowsText([line], text):
                boxes = [word[2] for word in self.words if word[0] == key]
                left = min(box[0] for box in boxes)
                top = min(box[1] for box in boxes)
                right = max(box[0] + box[2] for box in boxes)
                bottom = max(box[1] + box[3] for box in boxes)
                return (left, top, right - left, bottom - top)
        return None


class Session:
    def __init__(self, terminal, columns, rows, folder, command, scratch):
        self.terminal = terminal
        self.scratch = scratch
        self.state = os.path.join(scratch, "state")
        os.makedirs(self.state, exist_ok=True)
        for name in ("rc", "size", "term"):
            if os.path.exists(os.path.join(self.state, name)):
                os.remove(os.path.join(self.state, name))
        # The shell inside the terminal notes the size and TERM it got, waits for the size asked
        # (some terminals reach it only after mapping the window), runs, and notes the exit code.
        script = ('cd "$1" && shift; n=0; while [ "$(stty size)" != "$TAVIX_WANT" ] && '
                  '[ $n -lt 50 ]; do sleep 0.1; n=$((n + 1)); done; '
                  'stty size >"$TAVIX_STATE/size"; printf "%s\\n" "$TERM" >"$TAVIX_STATE/term"; '
                  '"$@"; echo $? >"$TAVIX_STATE/rc"')
        # A fresh settings folder each time: a terminal that keeps its last window size
        # (Konsole) must not start the next run at it.
        settings = tempfile.mkdtemp(prefix="settings-", dir=scratch)
        environment = dict(os.environ, TAVIX_STATE=self.state, TAVIX_WANT=f"{rows} {columns}",
                           LANG="C.UTF-8", LC_ALL="C.UTF-8", XDG_CONFIG_HOME=settings,
                           XDG_DATA_HOME=settings, XDG_STATE_HOME=settings,
                           XDG_CACHE_HOME=settings, **terminal.environment)
        environment.pop("TERM", None)
        wrapped = ["/bin/sh", "-c", script, "sh", folder] + command
        self.log = open(os.path.join(scratch, "terminal.log"), "w")
        self.process = subprocess.Popen(
            terminal.start(columns, rows, wrapped, scratch), env=environment,
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)
        self.window = self._FindWindow()
        # With no window manager, keys go to the focus, and the pointer keeps it there.
        Run("xdotool", "mousemove", "--window", str(self.window), "20", "20")
        Run("xdotool", "windowfocus", "--sync", str(self.window))

    def _FindWindow(self):
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"{self.terminal.name} ended at start: " + self.Log())
            # Top-level windows only: resizing a toolkit's inner window leaves the terminal's
            # size (and its pty's) unchanged.
            found = subprocess.run(["xdotool", "search", "--maxdepth", "1", "--onlyvisible",
                                    "--name", ""],
                                   capture_output=True, text=True).stdout.split()
            sized = []
            for window in found:
                geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                          capture_output=True, text=True).stdout
                values = dict(line.split("=", 1) for line in geometry.split())
                area = int(values.get("WIDTH", 0)) * int(values.get("HEIGHT", 0))
                # Not the root window, nor a terminal's tiny helper windows.
                if 10000 < area < 1280 * 1024:
                    sized.append((area, int(window)))
            if sized and os.path.exists(os.path.join(self.state, "size")):
                return max(sized)[1]
            time.sleep(0.2)
        raise RuntimeError(f"{self.terminal.name}: no window: " + self.Log())

    def Log(self):
        self.log.flush()
        with open(os.path.join(self.scratch, "terminal.log")) as log:
            return log.read()[-2000:]

    def SizeAndTerm(self):
        with open(os.path.join(self.state, "size")) as size, \
                open(os.path.join(self.state, "term")) as term:
            return size.read().strip(), term.read().strip()

    def Keys(self, *keys):
        Run("xdotool", "windowfocus", "--sync", str(self.window))
        Run("xdotool", "key", "--delay", "40", *keys)

    def Type(self, text):
        Run("xdotool", "windowfocus", "--sync", str(self.window))
        Run("xdotool", "type", "--delay", "40", text)

    def Screen(self):
        dumped = self.terminal.dump(self) if self.terminal.dump else None
        return Screen(Picture.OfWindow(self.window), self.scratch, dumped)

    def WaitFor(self, text, times=1, patience=PATIENCE):
        """The screen once it shows the text, or raises with what it showed."""
        deadline = time.monotonic() + patience
        while True:
            screen = self.Screen()
            if screen.Shows(text, times):
                return screen
            if time.monotonic() > deadline or self.ExitCode() is not None:
                raise AssertionError(f'"{text}" not on screen; it showed:\n  ' +
                                     "\n  ".join(screen.lines))
            time.sleep(0.2)

    def ExitCode(self):
        path = os.path.join(self.state, "rc")
        if os.path.exists(path):
            with open(path) as rc:
                text = rc.read().strip()
                if text:
                    return int(text)
        return None

    def WaitForExit(self, patience=PATIENCE):
        deadline = time.monotonic() + patience
        while time.monotonic() < deadline:
            code = self.ExitCode()
            if code is not None:
                return code
            time.sleep(0.1)
        raise AssertionError("the program did not end")

    def Resize(self, width, height):
        Run("xdotool", "windowsize", "--sync", str(self.window), str(width), str(height))

    def Geometry(self):
        geometry = Run("xdotool", "getwindowgeometry", "--shell", str(self.window))
        values = dict(line.split("=", 1) for line in geometry.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def Close(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, 15)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, 9)
                self.process.wait()
        self.log.close()


def Quoted(command):
    return shlex.join(command)
