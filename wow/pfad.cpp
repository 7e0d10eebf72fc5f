/*
 * Lexical path handling for Windows and POSIX styles. einheitlich turns either slash into the
 * style's separator, volumenLaenge measures the drive or server-share prefix, and saeubern splits
 * the rest into elements and folds "." and "..". verbinden, letzterTeil, elternOrdner, istAbsolut
 * and normalisiert all build on these. Each of them measures the volume again so that its
 * separators are never treated as element boundaries. Only istOrdner asks the file system.
 */
#include "wow/pfad.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "basis/datei.h"

namespace wow {

namespace {

char trenner(PfadStil stil) {
  return stil == PfadStil::Windows ? '\\' : '/';
}

bool istBuchstabe(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Length of the volume in front of a Windows path whose separators are already backslashes:
// "C:" or "\\server\share" (also "\\?\C:" and "\\.\COM1", which have the same shape).
std::size_t volumenLaenge(std::string_view pfad, PfadStil stil) {
  // POSIX has no volume, so a pasted "C:\Games" is plain relative text there.
  if (stil != PfadStil::Windows) return 0;
  // A drive letter takes two characters whatever follows, so "C:" and "C:a" both have a volume of
  // length 2.
  if (pfad.size() >= 2 && pfad[1] == ':' && istBuchstabe(pfad[0])) return 2;
  // A server prefix needs exactly two leading backslashes. With three, the volume is empty and
  // cleaning folds the doubles into one separator.
  if (pfad.size() < 3 || !pfad.starts_with("\\\\") || pfad[2] == '\\') return 0;
  auto host = pfad.find('\\', 2);
  // Only "\\server" with nothing after it: the whole text is the volume.
  if (host == std::string_view::npos) return pfad.size();
  // "\\server\" with a trailing backslash: the volume stops before that backslash, and saeubern
  // reads it as the root marker.
  if (host + 1 == pfad.size()) return host;
  auto share = pfad.find('\\', host + 1);
  if (share == host + 1) return host;  // "\\server\\..." has no share name
  // For "\\srv\share\a", host is 5 and share is 11, so the volume is "\\srv\share".
  return share == std::string_view::npos ? pfad.size() : share;
}

std::string einheitlich(std::string_view pfad, PfadStil stil) {
  std::string text(pfad);
  for (char& c : text) {
    if (c == '/' || c == '\\') c = trenner(stil);
  }
  return text;
}

}  // namespace

std::string kleinAscii(std::string_view text) {
  std::string aus(text);
  for (char& c : aus) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return aus;
}

std::string saeubern(std::string_view pfad, PfadStil stil) {
  const char sep = trenner(stil);
  const std::string text = einheitlich(pfad, stil);
  const std::size_t volumen = volumenLaenge(text, stil);
  std::string_view rest = std::string_view(text).substr(volumen);
  // Only a separator right after the volume makes a rooted path; "C:a" is drive-relative and keeps
  // leading "..".
  const bool wurzel = !rest.empty() && rest.front() == sep;

  std::vector<std::string_view> teile;
  while (!rest.empty()) {
    auto ende = rest.find(sep);
    auto teil = rest.substr(0, ende);
    rest.remove_prefix(ende == std::string_view::npos ? rest.size() : ende + 1);
    // Doubled and trailing separators give empty elements, which are dropped with ".".
    if (teil.empty() || teil == ".") continue;
    if (teil == "..") {
      // A ".." removes the element before it. At the root it is dropped ("/../../x" gives "/x").
      // In a relative path it is kept and may stack, so "a/../../b" gives "../b" and "C:a\..\.."
      // gives "C:..".
      if (!teile.empty() && teile.back() != "..") {
        teile.pop_back();
      } else if (!wurzel) {
        teile.push_back(teil);
      }
      continue;
    }
    teile.push_back(teil);
  }

  // The volume is copied unchanged, so its own separators and letter case stay as written.
  std::string aus = text.substr(0, volumen);
  if (wurzel) aus += sep;
  for (std::size_t i = 0; i < teile.size(); ++i) {
    if (i > 0) aus += sep;
    aus += teile[i];
  }
  // Only a relative path whose elements all folded away comes out empty; a lone volume such as
  // "C:" is kept.
  if (aus.empty()) aus = ".";
  return aus;
}

std::string verbinden(std::string_view basis, std::initializer_list<std::string_view> teile,
                      PfadStil stil) {
  std::string text(basis);
  for (auto teil : teile) {
    // A separator is always inserted; one doubled by a trailing separator on `basis` is collapsed
    // by saeubern.
    text += trenner(stil);
    text += teil;
  }
  return saeubern(text, stil);
}

std::string letzterTeil(std::string_view pfad, PfadStil stil) {
  const std::string sauber = saeubern(pfad, stil);
  const std::size_t volumen = volumenLaenge(sauber, stil);
  const auto letzter = sauber.rfind(trenner(stil));
  // With no separator past the volume, the element is whatever follows it. That is empty for "C:",
  // "C:\", "/" and a bare server share.
  if (letzter == std::string::npos || letzter < volumen) return sauber.substr(volumen);
  return sauber.substr(letzter + 1);
}

std::string elternOrdner(std::string_view pfad, PfadStil stil) {
  const std::string sauber = saeubern(pfad, stil);
  const std::size_t volumen = volumenLaenge(sauber, stil);
  const auto letzter = sauber.rfind(trenner(stil));
  if (letzter == std::string::npos || letzter < volumen) {
    // A volume alone is its own parent; a single relative element has "." as its parent.
    return volumen > 0 ? sauber.substr(0, volumen) : ".";
  }
  // Cleaning only the part after the volume keeps "\\server\share" from being read anew.
  return sauber.substr(0, volumen) +
         saeubern(std::string_view(sauber).substr(volumen, letzter + 1 - volumen), stil);
}

bool istAbsolut(std::string_view pfad, PfadStil stil) {
  const std::string text = einheitlich(pfad, stil);
  if (stil == PfadStil::Posix) return text.starts_with('/');
  const std::size_t volumen = volumenLaenge(text, stil);
  // Only a server-share prefix makes the volume longer than two characters.
  if (volumen > 2) return true;  // \\server\share
  // A drive counts only with a backslash right after it; "C:x", "C:" and "\x" all depend on a
  // current drive or folder.
  return volumen == 2 && text.size() > 2 && text[2] == '\\';
}

std::string normalisiert(std::string_view pfad, PfadStil stil) {
  return kleinAscii(saeubern(pfad, stil));
}

bool istOrdner(std::string_view pfad) {
  // The system would read the text only up to a NUL and so look at another folder.
  if (pfad.find('\0') != std::string_view::npos) return false;
  try {
    std::error_code fehler;
    // The error_code overload reports failures as false instead of throwing.
    return std::filesystem::is_directory(basis::PfadAusUtf8(pfad), fehler);
  } catch (const std::exception&) {
    return false;  // a text the platform cannot turn into a path
  }
}

}  // namespace wow
