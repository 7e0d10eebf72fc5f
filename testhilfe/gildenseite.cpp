/*
 * Implements the fake guild site. One httplib::Server on a background thread passes GET, POST, PUT
 * and DELETE requests to Kern::annehmen, which records each request and looks up the answer set
 * for its path. Kern holds the server, the thread and the state shared between the test and the
 * server thread, guarded by mu. Answers are stored as shared pointers to const, so a request in
 * flight keeps its answer even if Setzen replaces it. The destructor sets ende and signals cv
 * before stopping the server, so handlers asleep in schlafen wake instead of holding up shutdown.
 */
#include "testhilfe/gildenseite.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testhilfe {

SeitenAntwort SeitenAntwort::Json(int status, std::string koerper) {
  SeitenAntwort antwort;
  antwort.status = status;
  antwort.koerper = std::move(koerper);
  return antwort;
}

SeitenAntwort SeitenAntwort::Umleitung(int status, std::string ziel) {
  SeitenAntwort antwort;
  antwort.status = status;
  antwort.art = "text/plain";
  antwort.kopf.emplace_back("Location", std::move(ziel));
  return antwort;
}

SeitenAntwort SeitenAntwort::Endlos(std::string stueck, std::chrono::milliseconds pause) {
  SeitenAntwort antwort;
  antwort.koerper = std::move(stueck);
  antwort.stueckweise = true;
  antwort.pause = pause;
  return antwort;
}

struct Gildenseite::Kern {
  httplib::Server server;
  std::thread faden;
  std::string adresse;

  mutable std::mutex mu;
  std::condition_variable cv;
  bool ende = false;
  std::map<std::string, std::shared_ptr<const SeitenAntwort>> antworten;
  std::vector<Empfangen> anfragen;

  // Sleeps for `dauer`, or less when the site shuts down; false then.
  bool schlafen(std::chrono::milliseconds dauer) {
    std::unique_lock sperre(mu);
    return !cv.wait_for(sperre, dauer, [this] { return ende; });
  }

  void annehmen(const httplib::Request& anfrage, httplib::Response& antwort);
};

namespace {

std::string klein(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

Empfangen mitschreiben(const httplib::Request& anfrage) {
  // pfad is the decoded path used for lookup, and ziel keeps the raw target, as the doubled-slash
  // test needs.
  Empfangen e{anfrage.method, anfrage.path, anfrage.target, {}, anfrage.body, anfrage.remote_port};
  for (const auto& [name, wert] : anfrage.headers) {
    auto kleinerName = klein(name);
    // What the library adds about the connection was never sent.
    if (kleinerName.starts_with("remote_") || kleinerName.starts_with("local_")) continue;
    // The name is folded to lower case here, so a test can look up any header in one spelling.
    e.kopf.emplace(kleinerName, wert);
  }
  return e;
}

}  // namespace

void Gildenseite::Kern::annehmen(const httplib::Request& anfrage, httplib::Response& antwort) {
  std::shared_ptr<const SeitenAntwort> a;
  {
    std::lock_guard sperre(mu);
    anfragen.push_back(mitschreiben(anfrage));
    // The request is recorded before the lookup, so even a path with no answer shows up in
    // Anfragen.
    if (auto it = antworten.find(anfrage.path); it != antworten.end()) a = it->second;
  }
  if (!a) {
    antwort.status = 404;
    antwort.set_content("404 page not found\n", "text/plain; charset=utf-8");
    return;
  }
  // If shutdown interrupts the wait, the handler returns without setting the stored status.
  if (a->warten.count() > 0 && !schlafen(a->warten)) return;
  antwort.status = a->status;
  for (const auto& [name, wert] : a->kopf) antwort.set_header(name, wert);
  if (a->stueckweise) {
    // The piece counter lives in a shared_ptr because the provider lambda is copied and called
    // again for every piece.
    auto gesendet = std::make_shared<std::size_t>(0);
    antwort.set_chunked_content_provider(
        a->art, [this, a, gesendet](std::size_t, httplib::DataSink& senke) {
          // With wiederholungen at 0 this never matches, so the body has no end; otherwise the
          // sink is closed after that many pieces.
          if (a->wiederholungen != 0 && *gesendet == a->wiederholungen) {
            senke.done();
            return true;
          }
          // No pause comes before the first piece. Returning false during shutdown aborts the
          // connection.
          if (*gesendet > 0 && a->pause.count() > 0 && !schlafen(a->pause)) return false;
          ++*gesendet;
          return senke.write(a->koerper.data(), a->koerper.size());
        });
    return;
  }
  if (a->koerper.empty()) {
    antwort.set_content("", a->art);
    return;
  }
  // Large bodies are sent straight from the stored answer rather than copied per request.
  antwort.set_content_provider(a->koerper.size(), a->art,
                               [a](std::size_t von, std::size_t laenge, httplib::DataSink& senke) {
                                 return senke.write(a->koerper.data() + von,
                                                    std::min<std::size_t>(laenge, 1 << 20));
                               });
}

Gildenseite::Gildenseite() : kern_(std::make_shared<Kern>()) {
  Kern* kern = kern_.get();
  // The handler holds a raw Kern pointer, which stays valid because the destructor joins the
  // thread while kern_ still owns Kern.
  auto annehmen = [kern](const httplib::Request& anfrage, httplib::Response& antwort) {
    kern->annehmen(anfrage, antwort);
  };
  kern->server.Get(".*", annehmen);
  kern->server.Post(".*", annehmen);
  kern->server.Put(".*", annehmen);
  kern->server.Delete(".*", annehmen);
  int port = kern->server.bind_to_any_port("127.0.0.1");
  // bind_to_any_port reports failure as a non-positive port.
  if (port <= 0) throw std::runtime_error("die Test-Gildenseite bekam keinen Port");
  kern->adresse = "http://127.0.0.1:" + std::to_string(port);
  kern->faden = std::thread([kern] { kern->server.listen_after_bind(); });
  auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waits up to 10 seconds for the thread to start listening, so the site answers as soon as the
  // constructor returns; if it never starts, the process terminates.
  while (!kern->server.is_running()) {
    if (std::chrono::steady_clock::now() > bis) std::terminate();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

Gildenseite::~Gildenseite() {
  {
    std::lock_guard sperre(kern_->mu);
    kern_->ende = true;
  }
  kern_->cv.notify_all();
  // stop runs only after the handlers have been woken, and join waits for the listener thread
  // before Kern is released.
  kern_->server.stop();
  kern_->faden.join();
}

const std::string& Gildenseite::Adresse() const {
  return kern_->adresse;
}

void Gildenseite::Setzen(const std::string& pfad, SeitenAntwort antwort) {
  auto gespeichert = std::make_shared<const SeitenAntwort>(std::move(antwort));
  std::lock_guard sperre(kern_->mu);
  kern_->antworten[pfad] = std::move(gespeichert);
}

std::vector<Empfangen> Gildenseite::Anfragen() const {
  std::lock_guard sperre(kern_->mu);
  // Returns a copy taken under the lock, so the test can read it while requests keep arriving.
  return kern_->anfragen;
}

}  // namespace testhilfe
