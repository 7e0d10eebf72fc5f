#!/usr/bin/env python3
"""The Windows program as a player starts it, under Wine: console lines, page, browser, Ctrl+C.

Usage: programm_windows_test.py WINE PROGRAMM.exe

Wine's console needs a terminal for Ctrl+C, so that test runs the program in a pseudo-terminal;
the others read its output through pipes, byte for byte. Wine hands ShellExecuteW's web
addresses to the desktop's xdg-open, so a stand-in for xdg-open shows what the program opened.
"""
import os
import pty
import re
import select
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

import startzeilen

WINE, PROGRAMM = sys.argv[1], sys.argv[2]


def falsches_xdg_open(ordner):
    """A stand-in for the desktop's xdg-open that notes its arguments."""
    pfad = os.path.join(ordner, "bin", "xdg-open")
    os.makedirs(os.path.dirname(pfad), exist_ok=True)
    with open(pfad, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" > "{ordner}/geoeffnet"\n')
    os.chmod(pfad, stat.S_IRWXU)
    return os.path.dirname(pfad) + os.pathsep + os.environ["PATH"]


def bildschirm(roh):
    """The text a terminal shows for Wine's console output: cursor steps become blanks."""
    roh = re.sub(rb"\x1b\[(\d*)C", lambda m: b" " * int(m.group(1) or 1), roh)
    return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", roh).replace(b"\r", b"").decode()


class Programm(unittest.TestCase):
    def setUp(self):
        self.ordner = tempfile.mkdtemp()
        self.env = dict(os.environ, PATH=falsches_xdg_open(self.ordner), LANG="C.UTF-8")

    def starten(self, *argumente):
        prozess = subprocess.Popen([WINE, PROGRAMM, *argumente], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=self.env)
        self.addCleanup(self.beenden, prozess)
        return prozess

    @staticmethod
    def beenden(prozess):
        if prozess.poll() is None:
            prozess.kill()
        prozess.communicate()

    def test_startzeilen_seite_und_browser(self):
        prozess = self.starten()
        # Read as bytes: UTF-8 as it stands, and no carriage returns before the line feeds.
        adresse = startzeilen.pruefen(self, [prozess.stdout.readline().decode() for _ in range(8)])
        with urllib.request.urlopen(adresse + "/", timeout=10) as antwort:
            self.assertEqual(antwort.status, 200)
            self.assertEqual(antwort.headers["Content-Type"], "text/html; charset=utf-8")
        geoeffnet = os.path.join(self.ordner, "geoeffnet")
        for _ in range(200):
            if os.path.exists(geoeffnet) and os.path.getsize(geoeffnet) > 0:
                break
            time.sleep(0.05)
        with open(geoeffnet) as f:
            # Wine's browser hand-over adds the slash of the root path.
            self.assertEqual(f.read().rstrip("\n").rstrip("/"), adresse)

    def test_strg_c_beendet(self):
        kind, terminal = pty.fork()
        if kind == 0:
            os.execvpe(WINE, [WINE, PROGRAMM, "-kein-browser"], self.env)
        self.addCleanup(os.close, terminal)
        gesehen = b""

        def lesen_bis(muster, sekunden):
            nonlocal gesehen
            ende = time.time() + sekunden
            while time.time() < ende and not re.search(muster, bildschirm(gesehen)):
                if select.select([terminal], [], [], 0.1)[0]:
                    try:
                        gesehen += os.read(terminal, 4096)
                    except OSError:
                        break
            return bildschirm(gesehen)

        text = lesen_bis(r"Zum Beenden schließen\.\n\n", 60)
        # The console shows the umlauts: UTF-8 reached it as text, not as cp850 or Latin-1.
        self.assertIn("  Die Bedienung läuft in deinem Browser:\n", text)
        self.assertIn("  Dieses Fenster offen lassen. Zum Beenden schließen.\n", text)
        os.write(terminal, b"\x03")
        time.sleep(0.2)
        os.write(terminal, b"\x03")
        text = lesen_bis(r"Beendet\.\n", 15)
        self.assertEqual(text.count("  Beendet.\n"), 1)
        for _ in range(100):
            fertig, status = os.waitpid(kind, os.WNOHANG)
            if fertig:
                break
            time.sleep(0.1)
        else:
            os.kill(kind, 9)
            self.fail("das Programm lief nach Strg+C weiter")
        self.assertEqual(os.waitstatus_to_exitcode(status), 0)

    def test_hilfe_und_falsche_optionen(self):
        for argumente, code, strom in ((["-h"], 0, 0), (["-gibtsnicht"], 2, 1)):
            prozess = self.starten(*argumente)
            ausgaben = prozess.communicate(timeout=60)
            self.assertEqual(prozess.returncode, code, argumente)
            self.assertIn("Adresse der Gildenseite, falls die Gilde einmal umzieht",
                          ausgaben[strom].decode())
            self.assertEqual(ausgaben[1 - strom], b"")

    def test_ordner_und_name_mit_umlauten(self):
        ordner = os.path.join(self.ordner, "Spiele für Jürgen")
        os.makedirs(ordner)
        kopie = os.path.join(ordner, "Krumfelden für Jürgen.exe")
        shutil.copy(PROGRAMM, kopie)
        prozess = subprocess.run([WINE, kopie, "-h"], capture_output=True, env=self.env,
                                 timeout=60)
        self.assertEqual(prozess.returncode, 0)
        self.assertTrue(prozess.stdout.decode().startswith("Aufruf von Krumfelden für Jürgen.exe:"),
                        prozess.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
