// Linux: the desktop's xdg-open, started with an argument vector (never a shell) and its
// chatter kept off our console.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "oberflaeche/oeffnen.h"

extern char** environ;

namespace oberflaeche {

namespace {

basis::Fehler abgelehnt(int code) {
  return basis::Fehler("der Browser ließ sich nicht öffnen (Code " + std::to_string(code) + ")");
}

}  // namespace

basis::Ergebnis<void> Oeffnen(std::string_view adresse) {
  if (adresse.find('\0') != std::string_view::npos) {
    return basis::Fehlschlag("die Adresse enthält ein NUL-Zeichen");
  }
  std::string programm = "xdg-open", ziel(adresse);
  char* argumente[] = {programm.data(), ziel.data(), nullptr};
  posix_spawn_file_actions_t umleitung;
  posix_spawn_file_actions_init(&umleitung);
  posix_spawn_file_actions_addopen(&umleitung, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&umleitung, 2, "/dev/null", O_WRONLY, 0);
  pid_t kind = 0;
  int fehler = posix_spawnp(&kind, "xdg-open", &umleitung, nullptr, argumente, environ);
  posix_spawn_file_actions_destroy(&umleitung);
  if (fehler != 0) return std::unexpected(abgelehnt(fehler));

  // xdg-open normally hands over to the browser and ends at once. Some set-ups keep it running
  // as long as the browser; after a few seconds we take that as opened and reap it later.
  auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < bis) {
    int status = 0;
    if (waitpid(kind, &status, WNOHANG) == kind) {
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      if (code == 0) return {};
      return std::unexpected(abgelehnt(code));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::thread([kind] { waitpid(kind, nullptr, 0); }).detach();
  return {};
}

}  // namespace oberflaeche
