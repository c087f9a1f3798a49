#!/usr/bin/env python3
"""The figures of bench/README.md in one run: TAVIX beside the bare program (bare_loop.c), in
interleaved pairs so that a machine busy with something else slows both alike.

    measure.py TAVIX BARE WORKDIR [PAIRS]

WORKDIR holds the sites s100 and s999 that make_site.py writes (TAVIX.CFG, TAVIX.ADD, keys).
"""
import os
import pty
import statistics
import subprocess
import sys
import termios
import fcntl
import struct
import time

GENERATED = ("ezrom.mas", "main.clr", "main.bbs")
ENVIRONMENT = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")


def fresh(site):
    for name in GENERATED:
        path = os.path.join(site, name)
        if os.path.exists(path):
            os.remove(path)


def piped(program, site):
    """Seconds for a run with keys from a file and the transcript to a pipe, and its output."""
    fresh(site)
    with open(os.path.join(site, "keys"), "rb") as keys:
        start = time.perf_counter()
        done = subprocess.run([program], cwd=site, stdin=keys, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, env=ENVIRONMENT, check=False)
        return time.perf_counter() - start, done.stdout


def on_pty(program, site):
    """Seconds for a run whose output is an 80 x 25 pseudo-terminal (keys from a file), and the
    bytes the terminal got."""
    return on_pty_command([program], site)


def on_pty_command(command, site):
    fresh(site)
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    received = bytearray()
    with open(os.path.join(site, "keys"), "rb") as keys:
        start = time.perf_counter()
        child = subprocess.Popen(command, cwd=site, stdin=keys, stdout=slave,
                                 stderr=subprocess.DEVNULL, env=ENVIRONMENT)
        os.close(slave)
        while True:
            try:
                chunk = os.read(master, 1 << 16)
            except OSError:
                break
            if not chunk:
                break
            received += chunk
        child.wait()
        elapsed = time.perf_counter() - start
    os.close(master)
    return elapsed, bytes(received)


def first_prompt(program, site):
    """Seconds from the start until the first status prompt is out on the pipe."""
    fresh(site)
    with open(os.path.join(site, "keys"), "rb") as keys:
        start = time.perf_counter()
        child = subprocess.Popen([program], cwd=site, stdin=keys, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, env=ENVIRONMENT)
        seen = b""
        elapsed = None
        while elapsed is None:
            chunk = os.read(child.stdout.fileno(), 1 << 16)
            if not chunk:
                break
            if b"REQUEST" in seen + chunk:
                elapsed = time.perf_counter() - start
            seen = chunk[-8:]
        child.stdout.read()
        child.wait()
        return elapsed


def peak_kb(program, site):
    fresh(site)
    with open(os.path.join(site, "keys"), "rb") as keys:
        done = subprocess.run(["/usr/bin/time", "-f", "%M", program], cwd=site, stdin=keys,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              env=ENVIRONMENT, check=False)
    return int(done.stderr.split()[-1])


def peak_kb_on_pty(program, site):
    """Peak memory of a run whose output is an 80 x 25 pseudo-terminal."""
    report = os.path.join(site, "peak")
    on_pty_command(["/usr/bin/time", "-f", "%M", "-o", report, program], site)
    with open(report) as figure:
        return int(figure.read().split()[-1])


def pairs(measure, first, second, count):
    """Medians of both, and the median of the ratios of the pairs; the order within a pair
    alternates."""
    a, b, ratios = [], [], []
    for i in range(count):
        if i % 2 == 0:
            x, y = measure(first), measure(second)
        else:
            y, x = measure(second), measure(first)
        a.append(x)
        b.append(y)
        ratios.append(x / y)
    return statistics.median(a), statistics.median(b), statistics.median(ratios)


def verdict(value, limit):
    return "met" if value <= limit else "missed"


def main():
    tavix, bare, work = sys.argv[1:4]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 30
    s100, s999 = os.path.join(work, "s100"), os.path.join(work, "s999")
    for _ in range(3):  # warm the page cache and the binaries
        piped(tavix, s999)
        piped(bare, s999)

    t, b, r = pairs(lambda p: piped(p, s999)[0], tavix, bare, count)
    print(f"piped, 999 CDs:        tavix {t * 1e3:6.1f} ms, bare {b * 1e3:6.1f} ms, "
          f"ratio {r:.2f} (target 1.10, {verdict(r, 1.10)})")

    t, b, r = pairs(lambda p: on_pty(p, s999)[0], tavix, bare, count)
    print(f"pseudo-terminal, 999:  tavix {t * 1e3:6.1f} ms, bare {b * 1e3:6.1f} ms, "
          f"ratio {r:.2f} (target 1.30, {verdict(r, 1.30)})")

    t, b, r = pairs(lambda p: first_prompt(p, s999), tavix, bare, count)
    print(f"first prompt:          tavix {t * 1e3:6.2f} ms, bare {b * 1e3:6.2f} ms, "
          f"ratio {r:.2f} (target 1.20, {verdict(r, 1.20)})")

    transcript = piped(tavix, s100)[1]
    terminal = on_pty(tavix, s100)[1]
    lines = transcript.count(b"\n")
    per_line, plain = len(terminal) / lines, len(transcript) / lines
    print(f"terminal bytes, 100:   {per_line:.1f} per console line, plain transcript "
          f"{plain:.1f}, ratio {per_line / plain:.2f} (target 1.50, "
          f"{verdict(per_line / plain, 1.50)})")

    # The resident set moves by a page or two from run to run: the median of a few.
    for name, peak in (("piped", peak_kb), ("terminal", peak_kb_on_pty)):
        memory = statistics.median(peak(tavix, s999) for _ in range(5))
        bare_memory = statistics.median(peak(bare, s999) for _ in range(5))
        print(f"peak memory, {name + ',':9} tavix {memory / 1024:.2f} MB, bare "
              f"{bare_memory / 1024:.2f} MB (target 2 MB, {verdict(memory, 2048)})")

    small, large, _ = pairs(lambda site: piped(tavix, site)[0], s100, s999, count)
    bare_small, bare_large, _ = pairs(lambda site: piped(bare, site)[0], s100, s999, count)
    print(f"999 against 100 CDs:   tavix {large / small:.2f} x, bare {bare_large / bare_small:.2f} x "
          f"(linear: at most 9.99 x)")


if __name__ == "__main__":
    main()
