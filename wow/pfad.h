// Path texts as the game side handles them: lexical cleaning, joining and the checks discovery
// needs. Paths stay UTF-8 strings here; only istOrdner touches the disk.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace wow {

// Windows paths have drive letters or \\server\share in front and use backslashes; POSIX paths
// use slashes. In both, either slash counts as a separator when reading a path, because players
// paste Windows-style paths on Linux too.
enum class PfadStil { Windows, Posix };

// The style of this platform's own paths.
PfadStil eigenerStil();

// The path cleaned without looking at the disk: separators unified to the style's own, doubled
// and trailing separators dropped, "." removed, ".." folded (a ".." above the root is dropped, one
// at the start of a relative path kept). An empty path becomes ".".
std::string saeubern(std::string_view pfad, PfadStil stil = eigenerStil());

// `basis` and the `teile` joined with the style's separator, then cleaned.
std::string verbinden(std::string_view basis, std::initializer_list<std::string_view> teile,
                      PfadStil stil = eigenerStil());

// The last element of the cleaned path; empty for a root ("/", "C:\").
std::string letzterTeil(std::string_view pfad, PfadStil stil = eigenerStil());

// The cleaned path without its last element; a root is its own parent.
std::string elternOrdner(std::string_view pfad, PfadStil stil = eigenerStil());

// True for a path that names a place without a working directory or a current drive:
// "/..." on POSIX, "C:\..." or "\\server\share..." on Windows.
bool istAbsolut(std::string_view pfad, PfadStil stil = eigenerStil());

// The key by which discovery tells installations apart: the cleaned path with the ASCII letters
// A to Z lower-cased (other letters keep their case, as the file systems' own rules differ).
std::string normalisiert(std::string_view pfad, PfadStil stil = eigenerStil());

// True when `pfad` exists, following links, and is a directory. Every error, a NUL byte in the
// text included, counts as false.
bool istOrdner(std::string_view pfad);

// The ASCII letters A to Z lower-cased, everything else kept.
std::string kleinAscii(std::string_view text);

}  // namespace wow
