-- Quenvar (Probefassung der Probeseite)
QuenvarDB = QuenvarDB or {}
