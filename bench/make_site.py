#!/usr/bin/env python3
"""Writes a TAVIX.CFG of N CDs, a TAVIX.ADD and the answers file `keys` into a folder."""
import pathlib
import sys


def main() -> None:
    count = int(sys.argv[1])
    folder = pathlib.Path(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    lines = ["Night Owl BBS", str(count), ""]
    for cd in range(1, count + 1):
        lines += [f"CD number {cd:03d}", f"K{cd}", f"C:\\CDROM\\CD{cd:03d}\\EZROM.CFG", ">25", "E", ""]
    (folder / "TAVIX.CFG").write_bytes(("\r\n".join(lines) + "\r\n").encode("cp437"))
    (folder / "TAVIX.ADD").write_bytes(b"X   OFF   >99   0   C:\\EXTRA\\EZROM.CFG\r\n")
    # One answer per CD, cycling online, offline, on request.
    (folder / "keys").write_bytes(("123" * count)[:count].encode())


if __name__ == "__main__":
    main()
