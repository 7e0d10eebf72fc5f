#!/usr/bin/env python3
"""Start-up and memory of the program, against python3's http.server in the same run.

Usage: bench/start.py [PROGRAMM]   (default build/linux/krumfelden-addons)

Prints: time from process start to the first answer of "/" (median of 15 starts) for both, and
the program's resident memory after start and after 1000 status requests.
"""
import http.client
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time

PROGRAMM = sys.argv[1] if len(sys.argv) > 1 else "build/linux/krumfelden-addons"
RUNDEN = 15


def erste_antwort(port, pfad="/"):
    while True:
        try:
            verbindung = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
            verbindung.request("GET", pfad)
            verbindung.getresponse().read()
            return
        except OSError:
            time.sleep(0.0005)


def unser_start(env):
    beginn = time.perf_counter()
    prozess = subprocess.Popen([PROGRAMM, "-kein-browser"], stdout=subprocess.PIPE, env=env)
    for _ in range(5):
        zeile = prozess.stdout.readline().decode()
    port = int(zeile.strip().rsplit(":", 1)[1])
    erste_antwort(port)
    dauer = time.perf_counter() - beginn
    return dauer, prozess, port


def python_start(ordner):
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    beginn = time.perf_counter()
    prozess = subprocess.Popen([sys.executable, "-m", "http.server", str(port), "--bind",
                                "127.0.0.1", "--directory", ordner],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    erste_antwort(port)
    dauer = time.perf_counter() - beginn
    prozess.kill()
    prozess.wait()
    return dauer


def rss_kib(pid, art="VmRSS:"):
    """Resident KiB of the process: all of it, or only its own ("RssAnon:") without the shared
    library pages."""
    with open(f"/proc/{pid}/status") as f:
        for zeile in f:
            if zeile.startswith(art):
                return int(zeile.split()[1])
    return 0


def main():
    ordner = tempfile.mkdtemp()
    with open(os.path.join(ordner, "index.html"), "w") as f:
        f.write("<!doctype html><title>x</title>")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(ordner, "konfig"),
               HOME=ordner, WINEPREFIX=os.path.join(ordner, "wine"))
    unsere, ihre = [], []
    for _ in range(RUNDEN):
        dauer, prozess, _ = unser_start(env)
        prozess.kill()
        prozess.wait()
        unsere.append(dauer)
        ihre.append(python_start(ordner))
    wir, sie = statistics.median(unsere), statistics.median(ihre)
    print(f"Start bis zur ersten Antwort: {wir * 1000:.1f} ms "
          f"(python3 -m http.server: {sie * 1000:.1f} ms, Verhältnis {wir / sie:.2f})")

    _, prozess, port = unser_start(env)
    nach_start, eigen_start = rss_kib(prozess.pid), rss_kib(prozess.pid, "RssAnon:")
    verbindung = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    for _ in range(1000):
        verbindung.request("GET", "/api/stand")
        verbindung.getresponse().read()
    nach_anfragen, eigen_anfragen = rss_kib(prozess.pid), rss_kib(prozess.pid, "RssAnon:")
    prozess.kill()
    prozess.wait()
    print(f"Resident nach dem Start: {nach_start / 1024:.1f} MiB, "
          f"nach 1000 Statusabfragen: {nach_anfragen / 1024:.1f} MiB "
          f"(davon eigener Speicher ohne geteilte Bibliotheken: {eigen_start / 1024:.1f} und "
          f"{eigen_anfragen / 1024:.1f} MiB)")


if __name__ == "__main__":
    main()
