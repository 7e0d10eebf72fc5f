/*
 * Copies of a Frist share one Zustand with a stop_source and an optional end. A child gets its own
 * state, copies the parent's end and registers a stop_callback on the parent's token that stops
 * its own source, so cancellation flows down but never up.
 */
#include "basis/frist.h"

#include <condition_variable>
#include <functional>
#include <mutex>

namespace basis {

const Fehler Abgelaufen("die Frist ist abgelaufen");
const Fehler Abgebrochen("der Vorgang wurde abgebrochen");

struct Frist::Zustand {
  std::stop_source quelle;
  std::optional<Uhr::time_point> ende;
  // Forwards the parent's cancellation to this one; lives as long as this state.
  std::optional<std::stop_callback<std::function<void()>>> weiterleitung;
};

Frist::Frist() : zustand_(std::make_shared<Zustand>()) {}

Frist Frist::Kind() const {
  Frist kind;
  kind.zustand_->ende = zustand_->ende;
  // The callback holds a copy of the child's stop_source, which shares its stop state; if the
  // parent is already cancelled, the callback runs at once inside emplace.
  std::stop_source quelle = kind.zustand_->quelle;
  kind.zustand_->weiterleitung.emplace(
      zustand_->quelle.get_token(),
      std::function<void()>([quelle]() mutable { quelle.request_stop(); }));
  return kind;
}

Frist Frist::Kind(Uhr::duration dauer) const {
  Frist kind = Kind();
  auto ende = Uhr::now() + dauer;
  // Keeps the earlier of the inherited end and now + dauer; a parent ending in 20 ms with dauer 1
  // h keeps the 20 ms.
  if (!kind.zustand_->ende || ende < *kind.zustand_->ende) kind.zustand_->ende = ende;
  return kind;
}

void Frist::Abbrechen() const {
  zustand_->quelle.request_stop();
}

bool Frist::Vorbei() const {
  return zustand_->quelle.stop_requested() || (zustand_->ende && Uhr::now() >= *zustand_->ende);
}

Fehler Frist::Grund() const {
  return zustand_->quelle.stop_requested() ? Abgebrochen : Abgelaufen;
}

std::optional<Frist::Uhr::time_point> Frist::Ende() const {
  return zustand_->ende;
}

std::stop_token Frist::Token() const {
  return zustand_->quelle.get_token();
}

bool Frist::Schlafen(Uhr::duration dauer) const {
  auto bis = Uhr::now() + dauer;
  if (zustand_->ende && *zustand_->ende < bis) bis = *zustand_->ende;
  std::mutex mu;
  std::condition_variable_any cv;
  std::unique_lock sperre(mu);
  // The predicate is always false, so the wait ends only on a stop request or at `bis`, which the
  // line above clamps to the deadline.
  cv.wait_until(sperre, Token(), bis, [] { return false; });
  return !Vorbei();
}

}  // namespace basis
