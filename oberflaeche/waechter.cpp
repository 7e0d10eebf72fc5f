#include "oberflaeche/waechter.h"

#include <fmt/chrono.h>

#include "oberflaeche/app.h"

namespace oberflaeche {

basis::json::Karte alsJson(const Wache& wache) {
  basis::json::Karte aus = {{"an", wache.An}, {"minuten", wache.Minuten}};
  if (!wache.Zuletzt.empty()) aus["zuletzt"] = wache.Zuletzt;
  if (!wache.Meldung.empty()) aus["meldung"] = wache.Meldung;
  if (!wache.Fehler.empty()) aus["fehler"] = wache.Fehler;
  return aus;
}

std::int64_t wachMinuten(std::int64_t eingestellt) {
  if (eingestellt == 0) return 30;
  return std::clamp<std::int64_t>(eingestellt, 5, 60);
}

std::string uhrzeit(std::time_t zeitpunkt) {
  // fmt::localtime is the thread-safe form of std::localtime on every platform.
  return fmt::format("{:%H:%M}", fmt::localtime(zeitpunkt));
}

std::string jetzt() {
  return uhrzeit(std::time(nullptr));
}

waechter::waechter(App& app, WachTakt takt) : app(app), takt(takt) {}

waechter::~waechter() {
  std::list<Aufgabe> alle;
  {
    std::lock_guard sperre(mu);
    for (auto& aufgabe : aufgaben) aufgabe.faden.request_stop();
    stop.reset();
    alle.splice(alle.end(), aufgaben);
  }
  // Joined outside the lock: a task finishing its look still records its status.
  for (auto& aufgabe : alle) aufgabe.faden.join();
}

void waechter::Starten() {
  std::lock_guard sperre(mu);
  if (stop) return;
  // Old tasks that have ended are joined here; they no longer touch the lock.
  aufgaben.remove_if([](const Aufgabe& aufgabe) { return aufgabe.fertig.load(); });
  auto& aufgabe = aufgaben.emplace_back();
  aufgabe.faden = std::jthread([this, &aufgabe](std::stop_token halt) {
    laufen(halt);
    aufgabe.fertig = true;
  });
  stop = aufgabe.faden.get_stop_source();
  stand.An = true;
}

void waechter::Anhalten() {
  std::lock_guard sperre(mu);
  if (!stop) return;
  stop->request_stop();
  stop.reset();
  stand.An = false;
}

void waechter::Umstellen() {
  {
    std::lock_guard sperre(mu);
    neu = true;
  }
  wecker.notify_all();
}

Wache waechter::Stand() {
  std::lock_guard sperre(mu);
  Wache kopie = stand;
  kopie.Minuten = minuten();
  return kopie;
}

void waechter::merken(Wache wache) {
  std::lock_guard sperre(mu);
  wache.An = stop.has_value();
  stand = std::move(wache);
}

std::int64_t waechter::minuten() {
  std::lock_guard sperre(app.mu);
  return wachMinuten(app.werte.WachMinuten);
}

waechter::Geweckt waechter::warten(std::stop_token halt, std::chrono::milliseconds dauer,
                                   bool neuBeachten) {
  std::unique_lock sperre(mu);
  const auto ende = std::chrono::steady_clock::now() + dauer;
  const bool signal = wecker.wait_until(sperre, halt, ende, [&] { return neuBeachten && neu; });
  if (halt.stop_requested()) return Geweckt::Halt;
  if (!signal) return Geweckt::Zeit;
  neu = false;
  return Geweckt::Neu;
}

void waechter::laufen(std::stop_token halt) {
  // The first wait does not listen to "neu": a signal meanwhile stays pending for the next one.
  if (warten(halt, takt.ersteWartezeit, false) == Geweckt::Halt) return;
  while (true) {
    einmalNachsehen();
    Geweckt geweckt;
    do {
      // The interval is read anew at the start of every wait, so "neu" brings in a new one.
      geweckt = warten(halt, takt.minute * minuten(), true);
      if (geweckt == Geweckt::Halt) return;
    } while (geweckt == Geweckt::Neu);
  }
}

}  // namespace oberflaeche
