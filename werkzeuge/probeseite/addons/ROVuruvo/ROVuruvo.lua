-- ROVuruvo (Probefassung der Probeseite)
ROVuruvoDB = ROVuruvoDB or {}
