// Files: paths from UTF-8, reading whole files, and replacing a file in one step.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "basis/fehler.h"

namespace basis {

// Paths are always made from UTF-8, so names with umlauts work on every platform.
std::filesystem::path PfadAusUtf8(std::string_view text);
std::string Utf8(const std::filesystem::path& pfad);

Ergebnis<std::string> DateiLesen(const std::filesystem::path& pfad);

// Writes `inhalt` whole to "<ziel>.neu" with the permissions `rechte`, flushes it to disk and
// renames it over `ziel`, so a reader sees either the old or the new file. A failed write
// leaves the ".neu" file; a failed rename removes it.
Ergebnis<void> DateiErsetzen(const std::filesystem::path& ziel, std::string_view inhalt,
                             std::filesystem::perms rechte);

// The platform part: create or truncate `pfad` with `rechte`, write, flush to disk.
Ergebnis<void> NeuSchreiben(const std::filesystem::path& pfad, std::string_view inhalt,
                            std::filesystem::perms rechte);
// Renames `von` to `nach`, replacing a file that is there.
Ergebnis<void> Umbenennen(const std::filesystem::path& von, const std::filesystem::path& nach);

}  // namespace basis
