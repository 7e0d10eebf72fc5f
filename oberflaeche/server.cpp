// The App's local server: routes, the host and origin checks, the static content.
#include <httplib.h>

#include <condition_variable>
#include <functional>

#include "basis/text.h"
#include "oberflaeche/antwort.h"
#include "oberflaeche/app.h"
#include "oberflaeche/eingebettet.h"
#include "oberflaeche/netz.h"

namespace oberflaeche {

namespace {

// One thread per connection instead of httplib's fixed pool: a 300-second install or a
// browser's idle keep-alive connection must never hold up the page's status polls.
class JeVerbindungEinFaden : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> aufgabe) override {
    {
      std::lock_guard sperre(mu_);
      ++laufend_;
    }
    std::thread([this, aufgabe = std::move(aufgabe)] {
      aufgabe();
      std::lock_guard sperre(mu_);
      --laufend_;
      fertig_.notify_all();
    }).detach();
  }
  // Only reached when the server stops (tests): waits for the open connections to end.
  void shutdown() override {
    std::unique_lock sperre(mu_);
    fertig_.wait(sperre, [this] { return laufend_ == 0; });
  }

 private:
  std::mutex mu_;
  std::condition_variable fertig_;
  int laufend_ = 0;
};

// Larger than anything the page sends by far; only keeps a runaway body from eating memory.
constexpr std::size_t hoechsteKoerperGroesse = 256u << 20;

using Behandler = std::function<void(App&, const Anfrage&, Antwort&)>;
struct Route {
  const char* pfad;
  Behandler behandler;
};

void bildAusliefern(Antwort& antwort, std::span<const unsigned char> bild) {
  antwort.set_header("Cache-Control", "max-age=86400");
  antwort.set_content(reinterpret_cast<const char*>(bild.data()), bild.size(), "image/webp");
}

// The route table, in the order the routes are registered; "/" also catches every path that
// is not listed.
std::vector<Route> routen() {
  return {
      {"/", &App::seiteAusliefern},
      {"/logo.webp", &App::logoAusliefern},
      {"/wasserzeichen.webp", &App::wasserzeichenAusliefern},
      {"/didoda.webp", [](App&, const Anfrage&,
                          Antwort& antwort) { bildAusliefern(antwort, eingebettet::didoda); }},
      {"/api/stand", &App::stand},
      {"/api/einspielen", &App::einspielen},
      {"/api/entfernen", &App::entfernen},
      {"/api/ordner", &App::ordner},
      {"/api/schluessel", &App::schluessel},
      {"/api/wache", &App::wacheSchalten},
      {"/api/mitgeben", &App::mitgebenSchalten},
      {"/api/pakete", &App::pakete},
  };
}

std::string klein(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void ablehnen(Antwort& antwort, std::string_view satz) {
  antwort.status = 403;
  antwort.set_content(basis::json::Schreiben(basis::json::Karte{{"fehler", satz}}) + "\n",
                      "application/json; charset=utf-8");
}

}  // namespace

App::App(std::string fassung, std::shared_ptr<quelle::Client> quelle, einstellungen::Werte werte)
    : Fassung(std::move(fassung)), Quelle(std::move(quelle)), werte(std::move(werte)) {}

// The program itself never stops its server; tests do, many times.
App::~App() {
  if (!server_) return;
  // stop() has no effect before listening has begun, so repeat it until the thread is done.
  while (!serverFertig_) {
    server_->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // No handler runs any more; the watcher's tasks still read the App until they are joined.
  wache.reset();
}

// Only our own address may reach us (against DNS rebinding), and only our own page may act on
// the API: a request from another origin is refused before any handler runs.
bool App::zulassen(const Anfrage& anfrage, Antwort& antwort) const {
  std::string host = klein(anfrage.get_header_value("Host"));
  std::string port = std::to_string(port_);
  if (host != "127.0.0.1:" + port && host != "localhost:" + port) {
    ablehnen(antwort, "Diese Adresse gehört nicht zu Krumfelden Addons.");
    return false;
  }
  if (!anfrage.path.starts_with("/api/")) return true;
  std::string herkunft = klein(anfrage.get_header_value("Origin"));
  std::string seite = klein(anfrage.get_header_value("Sec-Fetch-Site"));
  bool fremd = (anfrage.has_header("Origin") && herkunft != "http://" + host) ||
               seite == "cross-site" || seite == "same-site";
  if (fremd) {
    ablehnen(antwort, "Anfragen von fremden Seiten werden nicht angenommen.");
    return false;
  }
  return true;
}

basis::Ergebnis<std::string> App::Starten() {
  auto server = std::make_unique<httplib::Server>();
  server->new_task_queue = [] { return new JeVerbindungEinFaden; };
  errno = 0;
  port_ = server->bind_to_any_port("127.0.0.1");
  if (port_ < 0) {
    return basis::Fehlschlag("es ließ sich kein Port öffnen: ",
                             basis::SystemFehler("listen tcp 127.0.0.1:0", letzterNetzFehler()));
  }

  // Every route answers every method; the table is looked up by exact path.
  auto tabelle = std::make_shared<std::map<std::string, Behandler>>();
  for (auto& route : routen()) tabelle->emplace(route.pfad, std::move(route.behandler));
  auto verteilen = [this, tabelle](const Anfrage& anfrage, Antwort& antwort) {
    auto treffer = tabelle->find(anfrage.path);
    const Behandler& behandler = treffer != tabelle->end() ? treffer->second : tabelle->at("/");
    try {
      behandler(*this, anfrage, antwort);
    } catch (const std::exception& e) {
      antwort = Antwort{};
      fehlerAntworten(antwort, std::string("Unerwarteter Fehler: ") + e.what());
    }
  };
  for (auto registrieren :
       {&httplib::Server::Get, &httplib::Server::Post, &httplib::Server::Put,
        &httplib::Server::Delete, &httplib::Server::Options, &httplib::Server::Patch}) {
    (server.get()->*registrieren)(".*", verteilen);
  }
  server->set_pre_routing_handler([this](const Anfrage& anfrage, Antwort& antwort) {
    return zulassen(anfrage, antwort) ? httplib::Server::HandlerResponse::Unhandled
                                      : httplib::Server::HandlerResponse::Handled;
  });
  server->set_default_headers({{"X-Content-Type-Options", "nosniff"},
                               {"Content-Security-Policy", "frame-ancestors 'none'"}});
  server->set_read_timeout(5, 0);
  server->set_payload_max_length(hoechsteKoerperGroesse);

  wache = std::make_unique<waechter>(*this, wachTakt);
  bool wacheAn;
  {
    std::lock_guard sperre(mu);
    wacheAn = werte.SelbstAktualisieren.value_or(true);
  }

  server_ = std::move(server);
  serverFaden_ = std::jthread([this] {
    server_->listen_after_bind();
    serverFertig_ = true;
  });
  if (wacheAn) wache->Starten();
  return "http://127.0.0.1:" + std::to_string(port_);
}

void App::seiteAusliefern(const Anfrage& anfrage, Antwort& antwort) {
  if (anfrage.path != "/") {
    antwort.status = 404;
    antwort.set_content("404 page not found\n", "text/plain; charset=utf-8");
    return;
  }
  antwort.set_content(reinterpret_cast<const char*>(eingebettet::seite.data()),
                      eingebettet::seite.size(), "text/html; charset=utf-8");
}

void App::logoAusliefern(const Anfrage&, Antwort& antwort) {
  bildAusliefern(antwort, eingebettet::logo);
}

void App::wasserzeichenAusliefern(const Anfrage&, Antwort& antwort) {
  bildAusliefern(antwort, eingebettet::wasserzeichen);
}

}  // namespace oberflaeche
