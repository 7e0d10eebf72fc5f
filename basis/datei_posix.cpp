/*
 * POSIX half of file replacement: NeuSchreiben creates or truncates with open(2), writes
 * everything, fsyncs and closes, and Umbenennen uses rename(2), so DateiErsetzen renames only a
 * file already flushed to disk.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "basis/datei.h"

namespace basis {

Ergebnis<void> NeuSchreiben(const std::filesystem::path& pfad, std::string_view inhalt,
                            std::filesystem::perms rechte) {
  auto modus = static_cast<mode_t>(rechte);
  int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modus);
  if (fd < 0) return std::unexpected(SystemFehler("open", pfad, {errno, std::generic_category()}));
  // errno is saved before close, since close may overwrite it and the message would then give the
  // wrong reason.
  auto scheitern = [&](const char* operation) {
    std::error_code code(errno, std::generic_category());
    ::close(fd);
    return std::unexpected(SystemFehler(operation, pfad, code));
  };
  // A file left over from an earlier attempt keeps its old mode unless we set it.
  if (::fchmod(fd, modus) != 0) return scheitern("chmod");
  while (!inhalt.empty()) {
    // write may take fewer bytes than asked; the loop drops what was written and goes on with the
    // rest, and EINTR just repeats the call.
    ssize_t n = ::write(fd, inhalt.data(), inhalt.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return scheitern("write");
    inhalt.remove_prefix(std::size_t(n));
  }
  if (::fsync(fd) != 0) return scheitern("sync");
  if (::close(fd) != 0) {
    return std::unexpected(SystemFehler("close", pfad, {errno, std::generic_category()}));
  }
  return {};
}

Ergebnis<void> Umbenennen(const std::filesystem::path& von, const std::filesystem::path& nach) {
  if (::rename(von.c_str(), nach.c_str()) != 0) {
    return std::unexpected(
        SystemFehler("rename " + Utf8(von), nach, {errno, std::generic_category()}));
  }
  return {};
}

}  // namespace basis
