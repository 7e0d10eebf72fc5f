#!/usr/bin/env python3
"""Start-up of the Windows program under Wine until its first answer of "/", against the same
program built for Linux as the reference, in one run.

Usage: bench/start_unter_wine.py [RUNDEN]   (after building the presets linux and windows)

Each round starts the program with -kein-browser, reads its address from the console lines and
asks for "/" until it answers, then ends it. The first Wine start after an idle spell also pays
for starting wineserver; it is shown apart ("kalt"), the median of the later ones is "warm".
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

WURZEL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WINE = os.path.join(WURZEL, "scripts", "wine.sh")
LINUX = os.path.join(WURZEL, "build", "linux", "krumfelden-addons")
WINDOWS = os.path.join(WURZEL, "build", "windows", "krumfelden-addons.exe")


def einmal(befehl, env):
    anfang = time.perf_counter()
    prozess = subprocess.Popen(befehl + ["-kein-browser"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, env=env)
    try:
        while True:
            zeile = prozess.stdout.readline()
            if not zeile:
                raise RuntimeError("das Programm endete ohne Adresse")
            treffer = re.search(rb"http://127\.0\.0\.1:\d+", zeile)
            if treffer:
                break
        while True:
            try:
                with urllib.request.urlopen(treffer.group(0).decode() + "/", timeout=5) as a:
                    a.read()
                    return time.perf_counter() - anfang
            except OSError:
                time.sleep(0.005)
    finally:
        prozess.kill()
        prozess.communicate()


def messen(befehl, runden, env):
    zeiten = [einmal(befehl, env) for _ in range(runden + 1)]
    return zeiten[0], statistics.median(zeiten[1:])


def main():
    runden = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    for pfad in (LINUX, WINDOWS):
        if not os.path.exists(pfad):
            sys.exit(f"{pfad} fehlt: zuerst die Presets linux und windows bauen")
    with tempfile.TemporaryDirectory() as ordner:
        env = dict(os.environ, XDG_CONFIG_HOME=ordner)
        time.sleep(4)  # let an earlier wineserver go, so the first Wine round is cold
        linux_kalt, linux = messen([LINUX], runden, env)
        wine_kalt, wine = messen([WINE, WINDOWS], runden, env)
    groesse = os.path.getsize(WINDOWS)
    print(f"Start bis zur ersten Antwort von \"/\" (Median aus {runden} Runden)")
    print(f"  Linux nativ (Bezug): {linux * 1000:8.1f} ms   (erste Runde {linux_kalt * 1000:.1f} ms)")
    print(f"  Windows unter Wine:  {wine * 1000:8.1f} ms   (kalt {wine_kalt * 1000:.1f} ms)")
    print(f"  Verhältnis Wine/nativ: {wine / linux:.1f}x warm, {wine_kalt / linux:.1f}x kalt")
    print(f"Größe von krumfelden-addons.exe: {groesse / 1e6:.2f} MB (Ziel höchstens 8 MB)")


if __name__ == "__main__":
    main()
