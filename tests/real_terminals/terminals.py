"""The terminal emulators of the matrix: how each is started at a size with a command, the TERM
it sets, and the settings a sysop may need."""

import os
import shutil
import subprocess

FONT = "DejaVu Sans Mono"


class Terminal:
    def __init__(self, name, package, program, term, start, settings="", environment=None,
                 unsendable=None):
        self.name = name
        self.package = package
        self.program = program
        self.term = term  # the TERM it sets
        self.start = start  # (columns, rows, command, scratch) -> argument list
        self.settings = settings
        self.environment = environment or {}
        # Keys its default setup cannot send, with the setting that makes them work.
        self.unsendable = unsendable or {}

    def Installed(self):
        return shutil.which(self.program) is not None

    def Version(self):
        found = subprocess.run(["dpkg-query", "-W", "-f=${Version}", self.package],
                               capture_output=True, text=True)
        return found.stdout.strip() or "?"

    def Slug(self):
        return "".join(c if c.isalnum() else "-" for c in self.name.lower()).strip("-")


def Xterm(term):
    return lambda columns, rows, command, scratch: [
        "xterm", "-tn", term, "-geometry", f"{columns}x{rows}", "-fa", FONT, "-fs", "11",
        "-xrm", "XTerm*printerCommand: cat > " + os.path.join(scratch, "xterm-dump.txt"),
        "-xrm", "XTerm*printAttributes: 0", "-e"] + command


def Urxvt(columns, rows, command, scratch):
    return ["urxvt", "-geometry", f"{columns}x{rows}", "-fn", f"xft:{FONT}:size=11", "-e"
            ] + command


def Pterm(columns, rows, command, scratch):
    return ["pterm", "-geometry", f"{columns}x{rows}", "-fn", f"client:{FONT} 11", "-e"
            ] + command


def Lxterminal(columns, rows, command, scratch):
    return ["lxterminal", "--no-remote", f"--geometry={columns}x{rows}", "-e"] + command


def Konsole(columns, rows, command, scratch):
    return ["konsole", "--separate", "--builtin-profile", "-p", f"TerminalColumns={columns}",
            "-p", f"TerminalRows={rows}", "-p", f"Font={FONT},11", "-e"] + command


def Kitty(columns, rows, command, scratch):
    return ["kitty", "--config", "NONE", "-o", f"initial_window_width={columns}c",
            "-o", f"initial_window_height={rows}c", "-o", "remember_window_size=no",
            "-o", "allow_remote_control=yes", "-o", f"font_family={FONT}",
            "-o", "font_size=11", "--listen-on", "unix:" + os.path.join(scratch, "kitty.socket")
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

TERMINALS = [
    Terminal("xterm", "xterm", "xterm", "xterm", Xterm("xterm"), unsendable=XTERM_META,
             settings="metaSendsEscape: true (Alt as Esc); a font with the box glyphs "
             "(-fa 'DejaVu Sans Mono'); boldColors (default) for bright text"),
    Terminal("xterm (xterm-256color)", "xterm", "xterm", "xterm-256color",
             Xterm("xterm-256color"), unsendable=XTERM_META,
             settings="as xterm"),
    Terminal("rxvt-unicode", "rxvt-unicode", "urxvt", "rxvt-unicode-256color", Urxvt,
             settings="a font with the box glyphs (-fn 'xft:DejaVu Sans Mono')"),
    Terminal("pterm (PuTTY)", "pterm", "pterm", "xterm", Pterm,
             settings="none"),
    Terminal("LXTerminal (VTE)", "lxterminal", "lxterminal", "xterm-256color", Lxterminal,
             settings="none"),
    Terminal("Konsole", "konsole", "konsole", "xterm-256color", Konsole,
             settings="none", environment={"QT_QPA_PLATFORM": "xcb"}),
    Terminal("kitty", "kitty", "kitty", "xterm-kitty", Kitty,
             settings="none"),
    Terminal("Alacritty", "alacritty", "alacritty", "alacritty", Alacritty,
             settings="none", environment={"LIBGL_ALWAYS_SOFTWARE": "1"}),
    Terminal("mlterm", "mlterm", "mlterm", "mlterm", Mlterm,
             settings="none"),
]
