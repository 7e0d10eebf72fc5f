#!/usr/bin/env python3
"""Writes the zip packages that the unpacking tests and the fuzz target start from into
wow/entpacken_fuzz_korpus/: well-formed ones from Python's zipfile and from Info-ZIP's zip, and
hostile ones. Every package has the top folder "DIDODa" unless its point is another one.
Run it again after changing it and commit the files; the tests embed them."""

import io
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

ZIEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wow", "entpacken_fuzz_korpus")
FEST = (1980, 1, 1, 0, 0, 0)  # a fixed time, so the files do not change from run to run


def eintrag(name, modus=None, methode=zipfile.ZIP_DEFLATED):
    info = zipfile.ZipInfo(name, FEST)
    info.compress_type = methode
    info.create_system = 3  # Unix: the attributes below are read as a mode
    info.external_attr = (modus if modus is not None else 0o100644) << 16
    if name.endswith("/") and modus is None:
        info.external_attr = (0o040755 << 16) | 0x10
    return info


def paket(eintraege):
    puffer = io.BytesIO()
    with zipfile.ZipFile(puffer, "w") as z:
        for name, inhalt, *rest in eintraege:
            z.writestr(eintrag(name, *rest), inhalt)
    return puffer.getvalue()


TOC = "## Interface: 110002\n## Title: DIDODa\n## Version: {}\n\nKern.lua\n"


def gut(fassung="2.0"):
    return [
        ("DIDODa/", b""),
        ("DIDODa/DIDODa.toc", TOC.format(fassung).encode()),
        ("DIDODa/Kern.lua", b"DIDODa = DIDODa or {}\n" * 40),
        ("DIDODa/Library.lua", b"-- vom Paket\n"),
        ("DIDODa/Data/Leer.lua", b""),
        ("LIESMICH.txt", b"liegt neben dem Addon und wird nicht eingespielt\n"),
        ("Fremd/Fremd.toc", TOC.format("9").encode()),
    ]


def infozip():
    """The same addon packed by Info-ZIP's zip from a real folder tree."""
    with tempfile.TemporaryDirectory() as tmp:
        for name, inhalt in gut("2.1"):
            pfad = os.path.join(tmp, name)
            if name.endswith("/"):
                os.makedirs(pfad, exist_ok=True)
                continue
            os.makedirs(os.path.dirname(pfad), exist_ok=True)
            with open(pfad, "wb") as f:
                f.write(inhalt)
            os.utime(pfad, (315532800, 315532800))
        for wurzel, ordner, _ in os.walk(tmp):
            for o in ordner:
                os.utime(os.path.join(wurzel, o), (315532800, 315532800))
        ausgabe = os.path.join(tmp, "paket.zip")
        subprocess.run(["zip", "-q", "-X", "-r", ausgabe, "DIDODa", "LIESMICH.txt"], cwd=tmp,
                       check=True, env=dict(os.environ, TZ="UTC"))
        with open(ausgabe, "rb") as f:
            return f.read()


def mit_falscher_groesse(daten, name, groesse):
    """Rewrites the uncompressed size of entry `name` in the local header and the central
    directory, so the header lies about what the data unpacks to."""
    daten = bytearray(daten)
    kodiert = name.encode()
    # local file header: signature, ..., uncompressed size at offset 22, name at 30
    i = daten.find(b"PK\x03\x04")
    while i >= 0:
        laenge = struct.unpack_from("<H", daten, i + 26)[0]
        if bytes(daten[i + 30:i + 30 + laenge]) == kodiert:
            struct.pack_into("<I", daten, i + 22, groesse)
        i = daten.find(b"PK\x03\x04", i + 4)
    # central directory header: uncompressed size at offset 24, name at 46
    i = daten.find(b"PK\x01\x02")
    while i >= 0:
        laenge = struct.unpack_from("<H", daten, i + 28)[0]
        if bytes(daten[i + 46:i + 46 + laenge]) == kodiert:
            struct.pack_into("<I", daten, i + 24, groesse)
        i = daten.find(b"PK\x01\x02", i + 4)
    return bytes(daten)


def mit_methode(daten, methode):
    """Sets the compression method of every entry (local header offset 8, central 10)."""
    daten = bytearray(daten)
    for signatur, versatz in ((b"PK\x03\x04", 8), (b"PK\x01\x02", 10)):
        i = daten.find(signatur)
        while i >= 0:
            struct.pack_into("<H", daten, i + versatz, methode)
            i = daten.find(signatur, i + 4)
    return bytes(daten)


def beschaedigt(daten, name):
    """Flips a byte in the middle of the compressed data of `name`."""
    daten = bytearray(daten)
    i = daten.find(b"PK\x03\x04")
    while i >= 0:
        laenge, extra = struct.unpack_from("<HH", daten, i + 26)
        if bytes(daten[i + 30:i + 30 + laenge]) == name.encode():
            gepackt = struct.unpack_from("<I", daten, i + 18)[0]
            daten[i + 30 + laenge + extra + gepackt // 2] ^= 0x55
            return bytes(daten)
        i = daten.find(b"PK\x03\x04", i + 4)
    raise SystemExit("Eintrag nicht gefunden: " + name)


def main():
    toc = ("DIDODa/DIDODa.toc", TOC.format("6.6").encode())
    gross = 64 * 1024 * 1024
    pakete = {
        "gut_python.zip": paket(gut()),
        "gut_infozip.zip": infozip(),
        "gut_gespeichert.zip": paket([(n, i, None, zipfile.ZIP_STORED) for n, i in gut("2.2")]),
        "rueckstrich.zip": paket([
            ("DIDODa\\DIDODa.toc", TOC.format("3.0").encode()),
            ("DIDODa\\Data\\Werte.lua", b"Werte = {}\n"),
        ]),
        "grossklein.zip": paket([("didoda/DIDODa.toc", TOC.format("4.0").encode())]),
        "fremdes_addon.zip": paket([("ROVuruvo/ROVuruvo.toc", TOC.format("1").encode())]),
        "ohne_ordner.zip": paket([("DIDODa", b"eine Datei statt eines Ordners\n")]),
        "kletternd.zip": paket([toc, ("DIDODa/../Fremd/boese.lua", b"boese\n")]),
        "kletternd_rueckstrich.zip": paket([toc, ("DIDODa\\..\\Fremd\\boese.lua", b"boese\n")]),
        "kletternd_tief.zip": paket([toc, ("DIDODa/Data/../../../boese.lua", b"boese\n")]),
        "absolut.zip": paket([("/tmp/krumfelden-boese.lua", b"boese\n"),
                              ("\\tmp\\krumfelden-boese.lua", b"boese\n")]),
        "laufwerk.zip": paket([toc, ("DIDODa/C:/Windows/boese.lua", b"boese\n")]),
        "laufwerk_rueckstrich.zip": paket([toc, ("DIDODa\\C:\\boese.lua", b"boese\n")]),
        "datenstrom.zip": paket([toc, ("DIDODa/Kern.lua:versteckt", b"boese\n")]),
        "verknuepfung.zip": paket([toc, ("DIDODa/Link.lua", b"/etc/passwd", 0o120777)]),
        "fifo.zip": paket([toc, ("DIDODa/Rohr", b"", 0o010644)]),
        "bombe.zip": paket([toc, ("DIDODa/Null.bin", bytes(gross + 1))]),
        "grenze.zip": paket([toc, ("DIDODa/Null.bin", bytes(gross))]),
        "luegner.zip": mit_falscher_groesse(
            paket([toc, ("DIDODa/Null.bin", bytes(gross + 1))]), "DIDODa/Null.bin", 1000),
        "beschaedigt.zip": beschaedigt(
            paket([toc, ("DIDODa/Kern.lua", b"x" * 5000 + bytes(range(256)) * 40)]),
            "DIDODa/Kern.lua"),
        "pruefsumme.zip": beschaedigt(
            paket([toc, ("DIDODa/Kern.lua", bytes(range(256)) * 40, None, zipfile.ZIP_STORED)]),
            "DIDODa/Kern.lua"),
        "verfahren.zip": mit_methode(paket([toc]), 97),
        "html.zip": b"<!DOCTYPE html>\n<html><head><title>Anmelden</title></head>"
                    b"<body>Bitte melde dich an.</body></html>\n",
        "leer.zip": b"",
    }
    ganz = pakete["gut_python.zip"]
    verzeichnis = ganz.rfind(b"PK\x01\x02")
    pakete["abgeschnitten.zip"] = ganz[:verzeichnis + 20]
    pakete["ohne_ende.zip"] = ganz[:-10]

    os.makedirs(ZIEL, exist_ok=True)
    for name, daten in sorted(pakete.items()):
        with open(os.path.join(ZIEL, name), "wb") as f:
            f.write(daten)
        print(f"{name}: {len(daten)} Bytes")


if __name__ == "__main__":
    sys.exit(main())
