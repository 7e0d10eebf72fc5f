#include <pthread.h>

#include <csignal>

#include "konsole.h"

namespace {

sigset_t endeSignale() {
  sigset_t signale;
  sigemptyset(&signale);
  sigaddset(&signale, SIGINT);
  sigaddset(&signale, SIGTERM);
  return signale;
}

}  // namespace

void KonsoleEinrichten() {
  // Blocked here, before any thread exists, so every thread inherits the mask and the signals
  // wait in the queue for AufEndeWarten.
  sigset_t signale = endeSignale();
  pthread_sigmask(SIG_BLOCK, &signale, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void AufEndeWarten() {
  sigset_t signale = endeSignale();
  int signal = 0;
  while (sigwait(&signale, &signal) != 0) {
  }
}
