-- DIDODa (Probefassung der Probeseite)
DIDODaDB = DIDODaDB or {}
