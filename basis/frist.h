// Deadlines with cancellation: the context every outgoing call and every long operation takes.
// A child inherits its parent's deadline and cancellation and may only shorten the deadline.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>

#include "basis/fehler.h"

namespace basis {

class Frist {
 public:
  using Uhr = std::chrono::steady_clock;

  // No deadline and not cancelled until Abbrechen().
  Frist();
  // A child ending after `dauer` at the latest, and when this one ends.
  Frist Kind(Uhr::duration dauer) const;
  // A child that ends only when this one ends or it is cancelled itself.
  Frist Kind() const;

  // Cancels this Frist and every child made from it; safe from any thread.
  void Abbrechen() const;
  // True once the deadline has passed or the Frist (or a parent) was cancelled.
  bool Vorbei() const;
  // Why it is over: the sentinels Abgelaufen or Abgebrochen; the value is meaningless while
  // the Frist runs.
  Fehler Grund() const;
  // The deadline, if any (the earliest of the chain).
  std::optional<Uhr::time_point> Ende() const;
  // Sleeps for `dauer` or until the Frist is over; returns false when it is over.
  bool Schlafen(Uhr::duration dauer) const;
  // A token that is requested to stop when the Frist is cancelled (not on expiry).
  std::stop_token Token() const;

 private:
  struct Zustand;
  std::shared_ptr<Zustand> zustand_;
};

// Sentinels for a Frist that is over.
extern const Fehler Abgelaufen;
extern const Fehler Abgebrochen;

}  // namespace basis
