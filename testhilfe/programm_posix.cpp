/*
 * Runs a host program through posix_spawn with its standard input and output on pipes. A second
 * thread feeds the input while the calling thread collects the output. It then waits for the child
 * and turns the way it ended into an exit code.
 */
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "testhilfe/programm.h"

extern char** environ;

namespace testhilfe {

namespace {

void schreibenAlles(int fd, std::string_view text) {
  // A program that stops reading early must not end the test process with SIGPIPE.
  sigset_t pipe;
  // The signal mask is per thread and only this writer thread blocks SIGPIPE, so a closed pipe
  // becomes a failed write that ends the loop.
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.remove_prefix(std::size_t(n));
  }
  ::close(fd);
}

}  // namespace

std::optional<Ausgang> Ausfuehren(const std::filesystem::path& programm,
                                  const std::vector<std::string>& argumente,
                                  std::string_view eingabe) {
  int hinein[2], heraus[2];
  // O_CLOEXEC keeps the original pipe ends out of the child; the dup2 copies onto 0 and 1 are not
  // close-on-exec, so only those survive the exec.
  if (::pipe2(hinein, O_CLOEXEC) != 0) return std::nullopt;
  if (::pipe2(heraus, O_CLOEXEC) != 0) {
    ::close(hinein[0]), ::close(hinein[1]);
    return std::nullopt;
  }
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_adddup2(&aktionen, hinein[0], 0);
  posix_spawn_file_actions_adddup2(&aktionen, heraus[1], 1);
  std::vector<std::string> alle = {programm.string()};
  alle.insert(alle.end(), argumente.begin(), argumente.end());
  std::vector<char*> argv;
  for (auto& a : alle) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t kind = 0;
  // The path is used as given, with no PATH search; standard error and the environment are
  // inherited.
  int fehler = posix_spawn(&kind, programm.c_str(), &aktionen, nullptr, argv.data(), environ);
  // The parent drops the child's ends; otherwise the read below would never see end of file while
  // the parent still held a write end.
  posix_spawn_file_actions_destroy(&aktionen);
  ::close(hinein[0]);
  ::close(heraus[1]);
  if (fehler != 0) {
    ::close(hinein[1]);
    ::close(heraus[0]);
    return std::nullopt;
  }
  // Writing runs in its own thread so a program that fills its output pipe before reading all its
  // input cannot deadlock against this reader.
  std::thread schreiber(schreibenAlles, hinein[1], eingabe);
  Ausgang ausgang;
  char puffer[65536];
  for (;;) {
    ssize_t n = ::read(heraus[0], puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ausgang.Ausgabe.append(puffer, std::size_t(n));
  }
  ::close(heraus[0]);
  schreiber.join();
  int status = 0;
  while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
  }
  // A normal exit gives its status; a death by signal gives 128 plus the signal, e.g. SIGKILL (9)
  // gives 137, as shells report it.
  ausgang.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ausgang;
}

}  // namespace testhilfe
