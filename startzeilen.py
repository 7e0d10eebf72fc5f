"""The eight lines the program prints at its start, shared by the process tests of both builds."""

KOPF = ["\n", "  Krumfelden Addons 0.22.1\n", "\n", "  Die Bedienung läuft in deinem Browser:\n"]
FUSS = ["\n", "  Dieses Fenster offen lassen. Zum Beenden schließen.\n", "\n"]


def pruefen(test, zeilen):
    """Checks the lines with the assertions of `test` and returns the address among them."""
    test.assertEqual(zeilen[:4], KOPF)
    test.assertRegex(zeilen[4], r"^    http://127\.0\.0\.1:\d+\n$")
    test.assertEqual(zeilen[5:], FUSS)
    return zeilen[4].strip()
