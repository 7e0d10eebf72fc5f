// The watcher: keeps the guild's addons current in the background. Two minutes after it is
// switched on it looks for the first time, then again each interval after the previous look.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <list>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "basis/json.h"

namespace oberflaeche {

class App;

// The watcher's status as the page sees it.
struct Wache {
  bool An = false;           // the watcher's task runs
  std::int64_t Minuten = 0;  // the interval in effect, filled in when the status is read
  std::string Zuletzt{};     // local time of the last look, "HH:MM"
  std::string Meldung{};     // what the last look did
  std::string Fehler{};      // what went wrong in the last look

  bool operator==(const Wache&) const = default;
};

// "an" and "minuten" always; "zuletzt", "meldung" and "fehler" only when set.
basis::json::Karte alsJson(const Wache& wache);

// The length of the watcher's waits. The program keeps the defaults; tests shorten them so that
// a "minute" passes in milliseconds.
struct WachTakt {
  std::chrono::milliseconds ersteWartezeit = std::chrono::minutes(2);
  std::chrono::milliseconds minute = std::chrono::minutes(1);
};

// The interval in effect for the setting WachMinuten: 0 means 30, and the rest is held to 5..60.
std::int64_t wachMinuten(std::int64_t eingestellt);

// `zeitpunkt` as local time of this machine's zone, hours and minutes: "09:05".
std::string uhrzeit(std::time_t zeitpunkt);
// The current local time as uhrzeit writes it.
std::string jetzt();

// One per App. Starten, Anhalten, Umstellen and Stand may be called from any thread at any time.
// Lock order: `mu` may be held while App::mu is taken, never the reverse.
class waechter {
 public:
  waechter(App& app, WachTakt takt);
  // Stops every task and waits for a look that is running to finish.
  ~waechter();
  waechter(const waechter&) = delete;
  waechter& operator=(const waechter&) = delete;

  // Starts the task unless it runs already.
  void Starten();
  // Stops the task unless it is stopped already. A look that runs is finished, not broken off;
  // the task ends at its next wait.
  void Anhalten();
  // The interval has changed: the task's current wait starts again with the new interval. A
  // signal that is already pending is not doubled.
  void Umstellen();
  // The last status, with the interval in effect.
  Wache Stand();
  // Stores the status of a look; `An` is set to whether the task is meant to run.
  void merken(Wache wache);
  // One look; runs on the watcher's task only and ends by recording its status.
  void einmalNachsehen();

 private:
  enum class Geweckt { Halt, Neu, Zeit };
  struct Aufgabe {
    std::jthread faden;
    std::atomic<bool> fertig = false;
  };

  void laufen(std::stop_token halt);
  // Waits `dauer`; with `neuBeachten` a pending "neu" signal ends the wait early and is taken.
  Geweckt warten(std::stop_token halt, std::chrono::milliseconds dauer, bool neuBeachten);
  // The interval in effect, read from the settings under App::mu.
  std::int64_t minuten();

  App& app;
  const WachTakt takt;
  std::mutex mu;                       // guards everything below
  std::condition_variable_any wecker;  // woken by "neu" and, through the tokens, by a stop
  Wache stand;
  std::optional<std::stop_source> stop;  // the running task's; absent while off
  bool neu = false;                      // the one pending interval signal
  // Every task not yet reaped: the running one and old ones still finishing a look.
  std::list<Aufgabe> aufgaben;
};

}  // namespace oberflaeche
