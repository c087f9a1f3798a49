"""The PC's keys at the status prompt: the xdotool key names that press each, and the two codes
the PC's BIOS gives for it ("00 3B": extended key F1; "09": the character Tab)."""

_F_SCANS = {
    # key: (plain, Shift, Ctrl, Alt) second codes
    **{n: (0x3A + n, 0x53 + n, 0x5D + n, 0x67 + n) for n in range(1, 11)},
    11: (0x85, 0x87, 0x89, 0x8B),
    12: (0x86, 0x88, 0x8A, 0x8C),
}


def _Extended(scan):
    return f"00 {scan:02X}"


KEYS = []
for _number, (_plain, _shift, _ctrl, _alt) in _F_SCANS.items():
    KEYS += [
        (f"F{_number}", [f"F{_number}"], _Extended(_plain)),
        (f"Shift-F{_number}", [f"shift+F{_number}"], _Extended(_shift)),
        (f"Ctrl-F{_number}", [f"ctrl+F{_number}"], _Extended(_ctrl)),
        (f"Alt-F{_number}", [f"alt+F{_number}"], _Extended(_alt)),
    ]
KEYS += [
    ("Up", ["Up"], _Extended(0x48)),
    ("Down", ["Down"], _Extended(0x50)),
    ("Left", ["Left"], _Extended(0x4B)),
    ("Right", ["Right"], _Extended(0x4D)),
    ("Home", ["Home"], _Extended(0x47)),
    ("End", ["End"], _Extended(0x4F)),
    ("Insert", ["Insert"], _Extended(0x52)),
    ("Delete", ["Delete"], _Extended(0x53)),
    ("PgUp", ["Prior"], _Extended(0x49)),
    ("PgDn", ["Next"], _Extended(0x51)),
    ("Tab", ["Tab"], "09"),
    ("Shift-Tab", ["shift+Tab"], _Extended(0x0F)),
    ("Esc", ["Escape"], "1B"),
    ("Alt-X", ["alt+x"], _Extended(0x2D)),
    ("Alt-N", ["alt+n"], _Extended(0x31)),
]
