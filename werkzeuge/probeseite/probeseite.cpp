// A small stand-in for the guild site, for trying the program and for the browser tests: a
// catalogue of sample addons from werkzeuge/probeseite/addons, zipped on the fly, and answers
// to the sync calls kept in memory.
//
//   probeseite [-addons ORDNER] [-schluessel TEXT]
//
// Prints its address ("http://127.0.0.1:PORT") as the first line, then serves until killed.
// Demo requests (POST): /demo/neue-fassung?ordner=X raises X's version; /demo/notiz?ordner=X
// sets X's release note to the request body; /demo/stoerung?an=1 makes the catalogue answer
// 500 until /demo/stoerung?an=0.
#include <httplib.h>

#include <atomic>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>

#include "basis/datei.h"
#include "werkzeuge/probeseite/katalog.h"

using json = nlohmann::ordered_json;

namespace {

// Remembers which texts each sync endpoint has received, one set per endpoint, for the life of the
// process. A single mutex guards all five sets.
struct Ablage {
  std::mutex mu;
  std::set<std::string> sequenzen, notizen, messwerte, talente, abende;
};

// Adds a trailing newline to the JSON, and the status defaults to 200.
void jsonAntworten(httplib::Response& antwort, const json& wert, int status = 200) {
  antwort.status = status;
  antwort.set_content(wert.dump() + "\n", "application/json; charset=utf-8");
}

// Escapes the five HTML-special characters, quotes as numeric entities, so the result fits in
// element content and in quoted attributes alike.
std::string html(std::string_view text) {
  std::string aus;
  for (char c : text) {
    switch (c) {
      case '&':
        aus += "&amp;";
        break;
      case '<':
        aus += "&lt;";
        break;
      case '>':
        aus += "&gt;";
        break;
      case '"':
        aus += "&#34;";
        break;
      case '\'':
        aus += "&#39;";
        break;
      default:
        aus += c;
    }
  }
  return aus;
}

// Builds one /api/pakete entry. The download and page links are absolute, built from the address
// that main fills in after binding.
json paketJson(const probeseite::Probeaddon& addon, const std::string& adresse,
               std::size_t groesse) {
  json eintrag = {{"ordner", addon.ordner},
                  {"name", addon.name},
                  {"satz", addon.satz},
                  {"aktuell", addon.fassung},
                  {"groesse", groesse},
                  {"stand", addon.stand},
                  {"laden", adresse + "/pakete/" + addon.ordner + ".zip"},
                  {"seite", adresse + "/addon/" + addon.ordner},
                  {"pflicht", addon.pflicht}};
  // The made-up note escapes the version because it comes from a toc file. A note set through
  // /demo/notiz is used exactly as it was sent.
  const auto notiz = !addon.notiz.empty()
                         ? addon.notiz
                         : "<p>Fassung " + html(addon.fassung) + " der Probeseite.</p>" +
                               "<ul><li>Kleinere Fehler behoben.</li>"
                               "<li>Texte überarbeitet.</li></ul>";
  eintrag["neu"] = {{"version", addon.fassung}, {"html", notiz}};
  // Without a game list the key is left out entirely.
  if (!addon.spiele.empty()) eintrag["spiele"] = addon.spiele;
  return eintrag;
}

// The texts of a send call's body, or nothing when it is not {"texte": [strings]}.
std::optional<std::vector<std::string>> texteLesen(const std::string& koerper,
                                                   const char* schluessel) {
  // Passing false means bad JSON yields a discarded value and no exception, and the is_object
  // check then rejects it.
  auto wert = json::parse(koerper, nullptr, false);
  if (!wert.is_object() || !wert.contains(schluessel) || !wert[schluessel].is_array()) {
    return std::nullopt;
  }
  std::vector<std::string> texte;
  // A single non-string element rejects the whole list.
  for (const auto& t : wert[schluessel]) {
    if (!t.is_string()) return std::nullopt;
    texte.push_back(t.get<std::string>());
  }
  return texte;
}

// Registers the app's sync API. All routes except /api/buch sit behind the bearer key check.
void syncRouten(httplib::Server& server, Ablage& ablage, const std::string& schluessel) {
  // Wraps a handler so it only runs when the Authorization header is exactly "Bearer " plus the
  // key. A missing header reads as empty and gets 401.
  auto mitSchluessel = [schluessel](auto behandler) {
    return [schluessel, behandler](const httplib::Request& anfrage, httplib::Response& antwort) {
      if (anfrage.get_header_value("Authorization") != "Bearer " + schluessel) {
        jsonAntworten(antwort, {{"fehler", "Dieser Schlüssel gilt nicht."}}, 401);
        return;
      }
      behandler(anfrage, antwort);
    };
  };
  // Lists every text stored so far, in std::set order (sorted), not in the order received.
  server.Get(
      "/api/app/sequenzen", mitSchluessel([&ablage](auto&, auto& antwort) {
        std::lock_guard sperre(ablage.mu);
        json liste = json::array();
        for (const auto& text : ablage.sequenzen) liste.push_back({{"text", text}});
        jsonAntworten(antwort, {{"stand", "demo"}, {"anzahl", liste.size()}, {"sequenzen", liste}});
      }));
  // The next three GET routes give fixed answers and read no stored state.
  server.Get("/api/app/quenvar", mitSchluessel([](auto&, auto& antwort) {
               jsonAntworten(antwort,
                             {{"anzahl", 1}, {"pakete", json::array({{{"name", "Probepaket"}}})}});
             }));
  server.Get("/api/app/notizen", mitSchluessel([](auto&, auto& antwort) {
               jsonAntworten(antwort, {{"anzahl", 0}, {"notizen", json::array()}});
             }));
  server.Get("/api/app/raid", mitSchluessel([](auto&, auto& antwort) {
               jsonAntworten(antwort, {{"raids", json::array()}, {"darfMelden", true}});
             }));
  // Each send call counts texts it has not seen as new, the others as refreshed.
  auto zaehlen = [&ablage](std::set<std::string>& menge, const std::vector<std::string>& texte) {
    // Each request handler may run on its own server thread, so the count and the insert happen
    // under the shared lock.
    std::lock_guard sperre(ablage.mu);
    int neu = 0;
    // insert().second is true only the first time. For texts {"a","b","a"} against a set holding
    // "b", the result is neu 1 and refreshed 2.
    for (const auto& text : texte) neu += menge.insert(text).second ? 1 : 0;
    return std::pair{neu, int(texte.size()) - neu};
  };
  // Adds a POST route that reads {"texte": [...]} into `menge` and shapes the reply with
  // antwortBauen. `menge` is captured by reference, which holds because main's Ablage outlives the
  // server.
  auto senden = [&](const char* pfad, std::set<std::string>& menge, auto antwortBauen) {
    server.Post(
        pfad, mitSchluessel([&menge, zaehlen, antwortBauen](auto& anfrage, auto& antwort) {
          auto texte = texteLesen(anfrage.body, "texte");
          if (!texte)
            return jsonAntworten(antwort, {{"fehler", "Die Anfrage war nicht lesbar."}}, 400);
          auto [neu, alt] = zaehlen(menge, *texte);
          jsonAntworten(antwort, antwortBauen(neu, alt));
        }));
  };
  // The reply shape shared by the sequence and note endpoints. Nothing is ever skipped or
  // unreadable here, so those counts are always 0.
  auto sendeAntwort = [](int neu, int alt) {
    return json{{"neu", neu}, {"aufgefrischt", alt}, {"uebersprungen", 0}, {"unlesbar", 0}};
  };
  senden("/api/app/sequenzen", ablage.sequenzen, sendeAntwort);
  senden("/api/app/notizen", ablage.notizen, sendeAntwort);
  // Measurements and talents report only a total, new and known together.
  senden("/api/app/messwerte", ablage.messwerte, [](int neu, int alt) {
    return json{{"angenommen", neu + alt}, {"unlesbar", 0}};
  });
  senden("/api/app/talente", ablage.talente, [](int neu, int alt) {
    return json{{"uebernommen", neu + alt}};
  });
  // Raid evenings use the "abende" key. They are stored, but the counts are ignored and each
  // evening gets a success result.
  server.Post("/api/app/raid", mitSchluessel([&](auto& anfrage, auto& antwort) {
                auto abende = texteLesen(anfrage.body, "abende");
                if (!abende)
                  return jsonAntworten(antwort, {{"fehler", "Die Anfrage war nicht lesbar."}}, 400);
                zaehlen(ablage.abende, *abende);
                json ergebnisse = json::array();
                // Result keys are numbered from 1 in request order, so three evenings give
                // abend-1, abend-2 and abend-3.
                for (std::size_t i = 0; i < abende->size(); ++i) {
                  ergebnisse.push_back({{"ok", true},
                                        {"schluessel", "abend-" + std::to_string(i + 1)},
                                        {"ende", 0},
                                        {"zugeordnet", 0},
                                        {"unbekannt", json::array()}});
                }
                jsonAntworten(antwort, {{"ergebnisse", ergebnisse}});
              }));
  // Needs no key. It only checks that "text" is a string, then gives a fixed answer.
  server.Post("/api/buch", [](const httplib::Request& anfrage, httplib::Response& antwort) {
    auto wert = json::parse(anfrage.body, nullptr, false);
    if (!wert.is_object() || !wert.contains("text") || !wert["text"].is_string()) {
      return jsonAntworten(antwort, {{"fehler", "Die Anfrage war nicht lesbar."}}, 400);
    }
    jsonAntworten(antwort, {{"spezialisierung", "Priester, Schatten"},
                            {"neu", 0},
                            {"bekannt", 0},
                            {"nachgeschlagen", 0}});
  });
}

// `adresse` is taken by reference because it is still empty when the routes are registered.
// `stoerung` is atomic because /demo/stoerung writes it while other handler threads read it.
void katalogRouten(httplib::Server& server, probeseite::Katalog& katalog, std::string& adresse,
                   std::atomic<bool>& stoerung) {
  server.Get("/api/pakete", [&](const httplib::Request&, httplib::Response& antwort) {
    // Only the list endpoint fails during the outage; zip downloads and addon pages keep working.
    if (stoerung) {
      antwort.status = 500;
      antwort.set_content("<h1>Wartung</h1>", "text/html");
      return;
    }
    json pakete = json::array();
    // Zips every addon just to report its size. A failed zip reports size 0 instead of dropping
    // the entry.
    for (const auto& addon : katalog.Liste()) {
      auto zip = katalog.Zip(addon.ordner);
      pakete.push_back(paketJson(addon, adresse, zip ? zip->size() : 0));
    }
    jsonAntworten(antwort, {{"pakete", pakete}});
  });
  // The capture is the folder name without ".zip", and [^/]+ keeps it to one path segment.
  server.Get(R"(/pakete/([^/]+)\.zip)", [&](const httplib::Request& anfrage, auto& antwort) {
    auto zip = katalog.Zip(anfrage.matches[1].str());
    // void(...) lets the handler set the 404 and return in one statement.
    if (!zip) return void(antwort.status = 404);
    antwort.set_content(*zip, "application/zip");
  });
  server.Get(R"(/addon/([^/]+))", [&](const httplib::Request& anfrage, auto& antwort) {
    for (const auto& addon : katalog.Liste()) {
      // Searches a fresh copy of the list; an unknown folder falls through to 404.
      if (addon.ordner != anfrage.matches[1].str()) continue;
      antwort.set_content("<!doctype html><meta charset=utf-8><title>" + html(addon.name) +
                              "</title><h1>" + html(addon.name) + "</h1><p>" + html(addon.satz) +
                              "</p>",
                          "text/html; charset=utf-8");
      return;
    }
    antwort.status = 404;
  });
  server.Post("/demo/neue-fassung", [&](const httplib::Request& anfrage, auto& antwort) {
    // A missing parameter reads as an empty folder name, which the catalogue rejects, giving 404.
    auto fassung = katalog.NeueFassung(anfrage.get_param_value("ordner"));
    if (!fassung) return jsonAntworten(antwort, {{"fehler", fassung.error().Text()}}, 404);
    jsonAntworten(antwort, {{"aktuell", *fassung}});
  });
  server.Post("/demo/notiz", [&](const httplib::Request& anfrage, auto& antwort) {
    // The raw body becomes the note, and paketJson later sends it unescaped as HTML.
    auto gesetzt = katalog.NotizSetzen(anfrage.get_param_value("ordner"), anfrage.body);
    if (!gesetzt) return jsonAntworten(antwort, {{"fehler", gesetzt.error().Text()}}, 404);
    jsonAntworten(antwort, json::object());
  });
  server.Post("/demo/stoerung", [&](const httplib::Request& anfrage, auto& antwort) {
    // Any value other than "1", a missing one included, turns the outage off.
    stoerung = anfrage.get_param_value("an") == "1";
    jsonAntworten(antwort, {{"stoerung", stoerung.load()}});
  });
}

}  // namespace

int main(int argc, char** argv) {
  // The default folder comes from a compile-time macro; -addons overrides it.
  std::string addons = PROBESEITE_ADDONS;
  std::string schluessel = "KRUM-DEMO-2026";
  // Flags come in pairs. A last flag with no value is ignored, because the loop needs i + 1 <
  // argc.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "-addons")
      addons = argv[i + 1];
    else if (flag == "-schluessel")
      schluessel = argv[i + 1];
    else {
      std::cerr << "unbekannt: " << flag << "\nprobeseite [-addons ORDNER] [-schluessel TEXT]\n";
      return 2;
    }
  }
  auto katalog = probeseite::Katalog::Laden(basis::PfadAusUtf8(addons));
  if (!katalog) {
    std::cerr << "probeseite: " << katalog.error().Text() << "\n";
    return 1;
  }
  httplib::Server server;
  Ablage ablage;
  std::atomic<bool> stoerung = false;
  std::string adresse;
  katalogRouten(server, *katalog, adresse, stoerung);
  syncRouten(server, ablage, schluessel);
  // Binding before listening makes the port known first, so `adresse` is filled before any handler
  // can run.
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port < 0) {
    std::cerr << "probeseite: es ließ sich kein Port öffnen\n";
    return 1;
  }
  adresse = "http://127.0.0.1:" + std::to_string(port);
  // endl flushes, so a parent reading the first line gets the address before serving starts.
  std::cout << adresse << std::endl;
  return server.listen_after_bind() ? 0 : 1;
}
