#!/usr/bin/env python3
"""The program as a player starts it: console lines, page, browser, signals, start failure.

Usage: programm_test.py PROGRAMM KEIN_SOCKET_BIBLIOTHEK
"""
import os
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

import startzeilen

PROGRAMM, KEIN_SOCKET = sys.argv[1], sys.argv[2]


def umgebung(ordner, **mehr):
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(ordner, "konfig"), HOME=ordner)
    env.update(mehr)
    return env


def falsches_xdg_open(ordner, code):
    """A stand-in for the desktop's xdg-open that notes its arguments and ends with `code`."""
    pfad = os.path.join(ordner, "bin", "xdg-open")
    os.makedirs(os.path.dirname(pfad), exist_ok=True)
    with open(pfad, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" > "{ordner}/geoeffnet"\necho laerm\nexit {code}\n')
    os.chmod(pfad, stat.S_IRWXU)
    return os.path.dirname(pfad) + os.pathsep + os.environ["PATH"]


class Programm(unittest.TestCase):
    def setUp(self):
        self.ordner = tempfile.mkdtemp()

    def starten(self, *argumente, env=None):
        prozess = subprocess.Popen([PROGRAMM, *argumente], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   env=env or umgebung(self.ordner))
        self.addCleanup(lambda: prozess.poll() is None and prozess.kill())
        return prozess

    def zeilen(self, prozess, anzahl):
        return [prozess.stdout.readline().decode() for _ in range(anzahl)]

    def laden(self, adresse):
        with urllib.request.urlopen(adresse, timeout=10) as antwort:
            return antwort.status, antwort.headers["Content-Type"], antwort.read()

    def test_ohne_browser_seite_und_bilder_dann_beendet_bei_unterbrechung(self):
        prozess = self.starten("-kein-browser")
        adresse = startzeilen.pruefen(self, self.zeilen(prozess, 8))
        status, art, seite = self.laden(adresse + "/")
        self.assertEqual((status, art), (200, "text/html; charset=utf-8"))
        self.assertIn(b"<title>Krumfelden Addons</title>", seite)
        for bild in ("/logo.webp", "/wasserzeichen.webp", "/didoda.webp"):
            self.assertEqual(self.laden(adresse + bild)[1], "image/webp")
        prozess.send_signal(signal.SIGINT)
        prozess.send_signal(signal.SIGINT)
        rest, fehler = prozess.communicate(timeout=10)
        self.assertEqual(rest.decode(), "  Beendet.\n")
        self.assertEqual(fehler, b"")
        self.assertEqual(prozess.returncode, 0)
        self.assertFalse(os.path.exists(os.path.join(self.ordner, "geoeffnet")))

    def test_beendigungssignal(self):
        prozess = self.starten("--kein-browser=true")
        self.zeilen(prozess, 8)
        prozess.send_signal(signal.SIGTERM)
        rest, _ = prozess.communicate(timeout=10)
        self.assertEqual((rest.decode(), prozess.returncode), ("  Beendet.\n", 0))

    def test_browser_wird_mit_der_adresse_geoeffnet(self):
        env = umgebung(self.ordner, PATH=falsches_xdg_open(self.ordner, 0))
        prozess = self.starten(env=env)
        adresse = startzeilen.pruefen(self, self.zeilen(prozess, 8))
        for _ in range(100):
            if os.path.exists(os.path.join(self.ordner, "geoeffnet")):
                break
            time.sleep(0.05)
        with open(os.path.join(self.ordner, "geoeffnet")) as f:
            self.assertEqual(f.read(), adresse + "\n")
        prozess.send_signal(signal.SIGINT)
        rest, _ = prozess.communicate(timeout=10)
        self.assertEqual(rest.decode(), "  Beendet.\n")

    def test_browser_geht_nicht_auf(self):
        env = umgebung(self.ordner, PATH=falsches_xdg_open(self.ordner, 3))
        prozess = self.starten(env=env)
        adresse = startzeilen.pruefen(self, self.zeilen(prozess, 8))
        self.assertEqual(self.zeilen(prozess, 3), [
            "  Der Browser ging nicht von selbst auf.\n",
            "  Kopiere die Adresse oben und ruf sie von Hand auf.\n", "\n"])
        self.assertEqual(self.laden(adresse + "/")[0], 200)
        prozess.send_signal(signal.SIGINT)
        rest, _ = prozess.communicate(timeout=10)
        self.assertEqual(rest.decode(), "  Beendet.\n")

    def test_hilfe_und_falsche_optionen(self):
        for argumente, code, strom in ((["-h"], 0, 0), (["-gibtsnicht"], 2, 1), (["-seite"], 2, 1)):
            prozess = self.starten(*argumente)
            ausgaben = prozess.communicate(timeout=10)
            self.assertEqual(prozess.returncode, code, argumente)
            text = ausgaben[strom].decode()
            self.assertIn("  -kein-browser\n", text)
            self.assertIn("Adresse der Gildenseite, falls die Gilde einmal umzieht", text)
            self.assertEqual(ausgaben[1 - strom], b"")

    def test_start_fehlgeschlagen(self):
        prozess = self.starten(env=umgebung(self.ordner, LD_PRELOAD=KEIN_SOCKET))
        prozess.stdin.write(b"\n")
        prozess.stdin.flush()
        aus, fehler = prozess.communicate(timeout=10)
        self.assertEqual(prozess.returncode, 1)
        self.assertRegex(fehler.decode(),
                         r"^Start fehlgeschlagen: es ließ sich kein Port öffnen: .+\n$")
        self.assertEqual(aus.decode(), "\n  Zum Schließen die Eingabetaste drücken.\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
