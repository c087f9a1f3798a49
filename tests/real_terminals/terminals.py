"""The terminal emulators of the matrix: how each is started at a size with a command, the TERM
it sets, and the settings a sysop may need."""

import os
import re
import shutil
import subprocess
import time

FONT = "DejaVu Sans Mono"


class Terminal:
    def __init__(self, name, package, program, term, start, settings="", environment=None,
                 unsendable=None, dump=None, unpressed=None):
        self.name = name
        self.package = package
        self.program = program
        self.term = term  # the TERM it sets
        self.start = start  # (columns, rows, command, scratch) -> argument list
        self.settings = settings
        self.environment = environment or {}
        # Keys its default setup cannot send, with the setting that makes them work.
        self.unsendable = unsendable or {}
        # The terminal's own copy of its screen's text (session -> lines), where it has one.
        self.dump = dump
        # Keys the probe must not press, with the reason: the terminal acts on them in a way
        # that takes the keys after them away from the probe.
        self.unpressed = unpressed or {}

    def Installed(self):
        return shutil.which(self.program) is not None

    def Version(self):
        found = subprocess.run(["dpkg-query", "-W", "-f=${Version}", self.package],
                               capture_output=True, text=True)
        return found.stdout.strip() or "?"

    def Slug(self):
        return re.sub("[^a-z0-9]+", "-", self.name.lower()).strip("-")


def Xterm(term):
    return lambda columns, rows, command, scratch: [
        "xterm", "-tn", term, "-geometry", f"{columns}x{rows}", "-fa", FONT, "-fs", "11",
        # Its own dump of the screen, to a new file at each press of the key below.
        "-xrm", "XTerm*printFileImmediate: " + os.path.join(scratch, "dump", "screen"),
        "-xrm", "XTerm*printAttributes: 0",
        "-xrm", f"XTerm*VT100.translations: #override {XTERM_DUMP_KEY}: print-immediate()",
        "-e"] + command


# A key the probe never presses: xterm keeps it for its dump and the program never sees it.
XTERM_DUMP_KEY = "Ctrl Shift <Key>F12"


def XtermDump(session):
    folder = os.path.join(session.scratch, "dump")
    os.makedirs(folder, exist_ok=True)
    before = set(os.listdir(folder))
    session.Keys("ctrl+shift+F12")
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        new = set(os.listdir(folder)) - before
        if new:
            time.sleep(0.1)  # written at once, but let it finish
            path = os.path.join(folder, new.pop())
            with open(path, encoding="utf-8", errors="replace") as dump:
                lines = dump.read().splitlines()
            # Its name has the time to the second: the next dump may reuse it.
            os.remove(path)
            return lines
        time.sleep(0.05)
    raise RuntimeError("xterm wrote no dump")


def KittyDump(session):
    return subprocess.run(["kitty", "@", "--to", "unix:" + os.path.join(session.scratch,
                                                                         "kitty.socket"),
                           "get-text"], check=True, capture_output=True,
                          text=True).stdout.splitlines()


def Urxvt(columns, rows, command, scratch):
    return ["urxvt", "-geometry", f"{columns}x{rows}", "-fn", f"xft:{FONT}:size=11", "-e"
            ] + command


def Pterm(columns, rows, command, scratch):
    return ["pterm", "-geometry", f"{columns}x{rows}", "-fn", f"client:{FONT} 11", "-e"
            ] + command


def Lxterminal(columns, rows, command, scratch):
    return ["lxterminal", "--no-remote", f"--geometry={columns}x{rows}", "-e"] + command


def Konsole(columns, rows, command, scratch):
    return ["konsole", "--separate", "--hide-menubar", "--hide-tabbar", "--builtin-profile", "-p", f"TerminalColumns={columns}",
            "-p", f"TerminalRows={rows}", "-p", f"Font={FONT},11", "-e"] + command


def Kitty(columns, rows, command, scratch):
    socket = os.path.join(scratch, "kitty.socket")
    if os.path.exists(socket):
        os.remove(socket)  # the last run's: kitty will not listen where one is
    return ["kitty", "--config", "NONE", "-o", f"initial_window_width={columns}c",
            "-o", f"initial_window_height={rows}c", "-o", "remember_window_size=no",
            "-o", "allow_remote_control=yes", "-o", f"font_family={FONT}",
            "-o", "font_size=11", "--listen-on", "unix:" + socket
            ] + command


def Alacritty(columns, rows, command, scratch):
    return ["alacritty", "--config-file", "/dev/null", "-o", f"window.dimensions.columns={columns}",
            "-o", f"window.dimensions.lines={rows}", "-o", f"font.normal.family={FONT}",
            "-o", "font.size=11", "-e"] + command


def Mlterm(columns, rows, command, scratch):
    return ["mlterm", "-g", f"{columns}x{rows}", "--aa", "--type=xft", f"--fontsize=15",
            "-e"] + command


# xterm's Alt sets the eighth bit of a letter by default (a character of its own), unless
# metaSendsEscape makes it an Esc first.
XTERM_META = {key: "Alt as 8-bit meta: XTerm*metaSendsEscape: true" for key in ("Alt-X", "Alt-N")}

# rxvt's Shift-F1 and Shift-F2 send F11's and F12's own strings (its Shift-F keys are F11 to
# F20), so no program can tell them apart.
URXVT_SHIFT_F = {
    f"Shift-F{number}": f"same as F{number + 10}: URxvt.keysym.S-F{number}: \\033[1;2{letter}"
    for number, letter in ((1, "P"), (2, "Q"))
}

# PuTTY's default function keys ("ESC[n~") are rxvt's without Ctrl: Shift-F1 to Shift-F10 are
# F11 to F20, Ctrl changes nothing, and Shift-F11 and Shift-F12 have none of their own.
PUTTY_SETTING = "Keyboard: Function keys and keypad: Xterm 216+ (LinuxFunctionKeys=6)"
PUTTY_KEYS = {
    **{f"Ctrl-F{number}": f"same as F{number}: {PUTTY_SETTING}" for number in range(1, 13)},
    "Shift-F1": f"same as F11: {PUTTY_SETTING}",
    "Shift-F2": f"same as F12: {PUTTY_SETTING}",
    "Shift-F11": f"same as F11: {PUTTY_SETTING}",
    "Shift-F12": f"same as F12: {PUTTY_SETTING}",
}

# LXTerminal opens its menu on F10 (and Shift-F10) unless told not to.
LXTERMINAL_F10 = {
    key: "opens its menu: lxterminal.conf [general] disablef10=true"
    for key in ("F10", "Shift-F10")
}

# Konsole keeps Shift-F1 (What's This?) and F11 (full screen) as its own shortcuts.
KONSOLE_SHORTCUTS = {
    "Shift-F1": "What's This?: Settings, Configure Keyboard Shortcuts, remove Shift+F1",
    "F11": "Full Screen Mode: Settings, Configure Keyboard Shortcuts, remove F11",
}

# mlterm sets the eighth bit for Alt as xterm does. Some of its Shift and Ctrl F keys are its
# own shortcuts: they open a new screen or pty running the same command, or switch between
# them, which then takes the keys; a different few go missing each run, so none is pressed.
MLTERM_KEYS = {
    "Alt-X": "Alt as 8-bit meta: ~/.mlterm/main mod_meta_mode=esc",
    "Alt-N": "Alt as 8-bit meta: ~/.mlterm/main mod_meta_mode=esc",
}
MLTERM_SHORTCUTS = {
    f"{modifier}-F{number}": "mlterm's shortcuts open screens and ptys on some of these"
    for modifier in ("Shift", "Ctrl") for number in range(1, 13)
}

TERMINALS = [
    Terminal("xterm", "xterm", "xterm", "xterm", Xterm("xterm"), unsendable=XTERM_META,
             dump=XtermDump,
             settings="metaSendsEscape: true (Alt as Esc); a font with the box glyphs "
             "(-fa 'DejaVu Sans Mono'); boldColors (default) for bright text"),
    Terminal("xterm (xterm-256color)", "xterm", "xterm", "xterm-256color",
             Xterm("xterm-256color"), unsendable=XTERM_META,
             dump=XtermDump,
             settings="as xterm"),
    Terminal("rxvt-unicode", "rxvt-unicode", "urxvt", "rxvt-unicode-256color", Urxvt,
             unsendable=URXVT_SHIFT_F,
             settings="a font with the box glyphs (-fn 'xft:DejaVu Sans Mono')"),
    Terminal("pterm (PuTTY)", "pterm", "pterm", "xterm", Pterm, unsendable=PUTTY_KEYS,
             settings="none"),
    Terminal("LXTerminal (VTE)", "lxterminal", "lxterminal", "xterm-256color", Lxterminal,
             unsendable=LXTERMINAL_F10,
             settings="none"),
    Terminal("Konsole", "konsole", "konsole", "xterm-256color", Konsole,
             unsendable=KONSOLE_SHORTCUTS, settings="none", environment={"QT_QPA_PLATFORM": "xcb"}),
    Terminal("kitty", "kitty", "kitty", "xterm-kitty", Kitty, dump=KittyDump,
             settings="none"),
    Terminal("Alacritty", "alacritty", "alacritty", "alacritty", Alacritty,
             settings="none", environment={"LIBGL_ALWAYS_SOFTWARE": "1"}),
    Terminal("mlterm", "mlterm", "mlterm", "mlterm", Mlterm, unsendable=MLTERM_KEYS,
             unpressed=MLTERM_SHORTCUTS,
             settings="none"),
]
