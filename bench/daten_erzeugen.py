#!/usr/bin/env python3
"""Writes the inputs of bench/daten.sh into a folder:

  <ziel>/_retail_/WTF/Account/KONTO/SavedVariables/DIDODa.lua  saved variables of the given size
      with the given number of entries, spread over the four tables the readers cut out, in the
      layout the game writes;
  <ziel>/notizen.json  a notes delivery of the given size, as the guild site sends it;
  <ziel>/schlecht/<art>/_retail_/...  saved variables of that size that no game writes, the
      same bytes as DIDODa.lua and as ROVuruvo.lua.
"""
import json
import os
import random
import sys

ZEICHEN = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789()"
KLASSEN = ["MAGE", "DRUID", "PRIEST", "WARRIOR", "ROGUE", "HUNTER", "SHAMAN", "PALADIN"]


def nutzlast(zufall, laenge):
    return "DIDODA1:" + "".join(zufall.choice(ZEICHEN) for _ in range(laenge))


def eintrag(zufall, tabelle, nummer, laenge):
    zeilen = ["\t\t{"]
    if tabelle in ("exports", "reports"):
        zeilen.append('\t\t\t["name"] = "Eintrag %d \\"%s\\"",' % (nummer, tabelle))
    else:
        zeilen.append('\t\t\t["class"] = "%s",' % zufall.choice(KLASSEN))
        zeilen.append('\t\t\t["spec"] = %d,' % zufall.randint(1, 4))
        zeilen.append('\t\t\t["held"] = "Held %d",' % (nummer % 7))
    zeilen.append('\t\t\t["text"] = "%s",' % nutzlast(zufall, laenge))
    zeilen.append('\t\t\t["zeit"] = %d,' % (1772700000 + nummer))
    zeilen.append("\t\t}, -- [%d]" % (nummer + 1))
    return "\n".join(zeilen) + "\n"


def saved_variables(pfad, groesse, anzahl):
    zufall = random.Random(7)
    tabellen = ["exports", "reports", "talente", "spellbooks"]
    rahmen = 120  # bytes of an entry besides its payload
    laenge = max(1, groesse // anzahl - rahmen)
    with open(pfad, "w", encoding="utf-8") as datei:
        datei.write("\nDIDODaDB = {\n")
        for t, tabelle in enumerate(tabellen):
            datei.write('\t["%s"] = {\n' % tabelle)
            for n in range(anzahl // len(tabellen)):
                datei.write(eintrag(zufall, tabelle, n, laenge))
            datei.write("\t},\n")
        datei.write('\t["version"] = 3,\n}\n')


def notizen(pfad, groesse):
    zufall = random.Random(11)
    with open(pfad, "w", encoding="utf-8") as datei:
        datei.write("[")
        geschrieben, nummer = 1, 0
        while geschrieben < groesse:
            notiz = {
                "id": "n%d" % nummer,
                "titel": "Notiz Nummer %d über Überfälle" % nummer,
                "text": " ".join(zufall.choice(["Boss", "Taktik", "\"Phase\"", "Heiler", "links",
                                                "rechts", "Ölfass", "\n"]) for _ in range(60)),
                "ordner": "Raid/%d" % (nummer % 13),
                "kurz": nummer % 3 == 0,
                "ziel": {"typ": "gilde", "ids": [nummer, nummer + 1]},
                "erstellt": 1772700000 + nummer,
                "geloescht": 1 if nummer % 17 == 0 else 0,
                "farbe": "rot",
            }
            text = ("," if nummer else "") + json.dumps(notiz, ensure_ascii=False)
            datei.write(text)
            geschrieben += len(text.encode("utf-8"))
            nummer += 1
        datei.write("]")


def schlecht(ziel, groesse):
    kopf = b'["exports"] = {["notizbuch"] = {["abgabe"] = {["raidAbgabe"] = {'
    arten = {
        "binaer": lambda: os.urandom(groesse),
        "offene_klammern": lambda: kopf + b"{" * groesse,
        "offener_text": lambda: kopf + b'"' + b"a" * groesse,
        "rueckstriche": lambda: kopf + b'"' + b"\\" * (groesse // 2),
        "leere_bloecke": lambda: kopf + b"{}" * (groesse // 2) + b"}}}}",
        "kleinste_eintraege": lambda: kopf + b"".join(
            b'{["text"]="DIDODA1:%x"}"ZUVNOTIZ1:%x"' % (n, n)
            for n in range(groesse // 40)) + b"}}}}",
    }
    for art, erzeugen in arten.items():
        ablage = os.path.join(ziel, "schlecht", art, "_retail_", "WTF", "Account", "A",
                              "SavedVariables")
        os.makedirs(ablage, exist_ok=True)
        inhalt = erzeugen()
        for datei in ("DIDODa.lua", "ROVuruvo.lua"):
            with open(os.path.join(ablage, datei), "wb") as aus:
                aus.write(inhalt)


def main():
    ziel, mib_lua, anzahl, mib_json = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    ablage = os.path.join(ziel, "_retail_", "WTF", "Account", "KONTO", "SavedVariables")
    os.makedirs(ablage, exist_ok=True)
    os.makedirs(os.path.join(ziel, "_retail_", "Interface", "AddOns"), exist_ok=True)
    saved_variables(os.path.join(ablage, "DIDODa.lua"), mib_lua << 20, anzahl)
    notizen(os.path.join(ziel, "notizen.json"), mib_json << 20)
    schlecht(ziel, mib_lua << 20)


if __name__ == "__main__":
    main()
