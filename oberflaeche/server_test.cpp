/*
 * Checks the App's local HTTP server through Laufend, which starts an App on a free loopback port
 * with a source pointed at an address where nothing answers. The cases cover how each method and
 * path is routed, the headers every answer carries, the embedded page and images, and the Host and
 * Origin checks. They also check that idle, slow or malformed connections do not stop a later
 * request from being served.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "oberflaeche/app.h"
#include "oberflaeche/eingebettet.h"
#include "testhilfe/roh.h"

namespace oberflaeche {
namespace {

using namespace std::chrono_literals;

// A started App and a client talking to it, as the page would.
struct Laufend {
  // Port 9 keeps any handler that reaches the guild site from contacting a real one.
  App app{"0.22.1", quelle::Neu("http://127.0.0.1:9"), {}};
  // Members are initialised in declaration order, so the address is known before the port and the
  // client are built from it.
  std::string adresse = app.Starten().value();
  int port = std::stoi(adresse.substr(adresse.rfind(':') + 1));
  httplib::Client client{"127.0.0.1", port};
};

TEST(Server, AdresseIstLoopbackMitPort) {
  Laufend l;
  EXPECT_TRUE(l.adresse.starts_with("http://127.0.0.1:"));
  EXPECT_GT(l.port, 0);
}

TEST(Server, SeiteBilderUndUnbekanntePfade) {
  Laufend l;
  struct Fall {
    std::string methode, pfad;
    int status;
    std::string art;
    std::size_t groesse;
  };
  const std::size_t seite = eingebettet::seite.size();
  // Any method reaches a listed path's handler and the query string is ignored; any other path,
  // including one with a trailing slash, falls to the page handler's 404, whose body "404 page not
  // found\n" is 19 bytes.
  const Fall faelle[] = {
      {"GET", "/", 200, "text/html; charset=utf-8", seite},
      {"GET", "/?x=1", 200, "text/html; charset=utf-8", seite},
      {"POST", "/", 200, "text/html; charset=utf-8", seite},
      {"GET", "/logo.webp", 200, "image/webp", eingebettet::logo.size()},
      {"POST", "/logo.webp", 200, "image/webp", eingebettet::logo.size()},
      {"GET", "/wasserzeichen.webp", 200, "image/webp", eingebettet::wasserzeichen.size()},
      {"DELETE", "/didoda.webp", 200, "image/webp", eingebettet::didoda.size()},
      {"GET", "/index.html", 404, "text/plain; charset=utf-8", 19},
      {"GET", "/api", 404, "text/plain; charset=utf-8", 19},
      {"GET", "/api/stand/", 404, "text/plain; charset=utf-8", 19},
      {"GET", "/logoXwebp", 404, "text/plain; charset=utf-8", 19},
  };
  for (const auto& fall : faelle) {
    httplib::Request anfrage;
    anfrage.method = fall.methode;
    anfrage.path = fall.pfad;
    auto antwort = l.client.send(anfrage);
    ASSERT_TRUE(antwort) << fall.pfad;
    EXPECT_EQ(antwort->status, fall.status) << fall.pfad;
    EXPECT_EQ(antwort->get_header_value("Content-Type"), fall.art) << fall.pfad;
    EXPECT_EQ(antwort->body.size(), fall.groesse) << fall.pfad;
    // The default headers reach every answer, 404s included, and no CORS header is ever sent.
    EXPECT_EQ(antwort->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(antwort->get_header_value("Content-Security-Policy"), "frame-ancestors 'none'");
    EXPECT_FALSE(antwort->has_header("Access-Control-Allow-Origin"));
    if (fall.status == 404) {
      EXPECT_EQ(antwort->body, "404 page not found\n");
    }
    if (fall.art == "image/webp") {
      EXPECT_EQ(antwort->get_header_value("Cache-Control"), "max-age=86400");
    }
  }
  // HEAD is not registered on its own, yet it is answered with the GET handler's status and type.
  auto kopf = l.client.Head("/logo.webp");
  ASSERT_TRUE(kopf);
  EXPECT_EQ(kopf->status, 200);
  EXPECT_EQ(kopf->get_header_value("Content-Type"), "image/webp");
}

TEST(Server, EingebetteteInhalte) {
  std::string seite(eingebettet::seite.begin(), eingebettet::seite.end());
  EXPECT_NE(seite.find("<title>Krumfelden Addons</title>"), std::string::npos);
  // A WebP file is a RIFF container: bytes 0 to 3 read RIFF and bytes 8 to 11 read WEBP.
  auto riff = [](std::span<const unsigned char> bild) {
    return std::string(bild.begin(), bild.begin() + 4) == "RIFF" &&
           std::string(bild.begin() + 8, bild.begin() + 12) == "WEBP";
  };
  EXPECT_TRUE(riff(eingebettet::logo));
  EXPECT_TRUE(riff(eingebettet::wasserzeichen));
  EXPECT_TRUE(riff(eingebettet::didoda));
}

TEST(Server, FremderHostWirdAbgewiesen) {
  Laufend l;
  struct Fall {
    std::string host;
    int status;
  };
  const std::string port = std::to_string(l.port);
  const Fall faelle[] = {
      {"127.0.0.1:" + port, 200},           {"localhost:" + port, 200}, {"LOCALHOST:" + port, 200},
      {"boese.example:" + port, 403},       {"127.0.0.1", 403},         {"localhost:1", 403},
      {"127.0.0.1:" + port + ".evil", 403},
  };
  for (const auto& fall : faelle) {
    auto antwort = l.client.Get("/", {{"Host", fall.host}});
    ASSERT_TRUE(antwort);
    EXPECT_EQ(antwort->status, fall.status) << fall.host;
    if (fall.status == 403) {
      // Refusals carry a JSON body with a fehler field.
      EXPECT_NE(antwort->body.find("\"fehler\""), std::string::npos);
    }
  }
}

TEST(Server, FremdeHerkunftDarfDieApiNichtBenutzen) {
  Laufend l;
  const std::string eigene = "http://127.0.0.1:" + std::to_string(l.port);
  struct Fall {
    httplib::Headers kopf;
    std::string pfad;
    int status;
  };
  // Another origin, the literal null, another port, or a cross-site or same-site fetch is refused
  // on /api/ only; a request with none of these headers passes, and the page and images are served
  // to anyone.
  const Fall faelle[] = {
      {{{"Origin", "https://boese.example"}}, "/api/wache", 403},
      {{{"Origin", "null"}}, "/api/wache", 403},
      {{{"Origin", "http://127.0.0.1:1"}}, "/api/wache", 403},
      {{{"Sec-Fetch-Site", "cross-site"}}, "/api/wache", 403},
      {{{"Sec-Fetch-Site", "same-site"}}, "/api/wache", 403},
      {{{"Origin", eigene}, {"Sec-Fetch-Site", "same-origin"}}, "/api/wache", 200},
      {{}, "/api/wache", 200},
      {{{"Origin", "https://boese.example"}}, "/", 200},
      {{{"Sec-Fetch-Site", "cross-site"}}, "/logo.webp", 200},
  };
  for (const auto& fall : faelle) {
    // The body switches the watcher off whenever a request gets through.
    auto antwort = l.client.Post(fall.pfad, fall.kopf, "{\"an\":false}", "application/json");
    ASSERT_TRUE(antwort);
    // 200 here means the request got past the checks to the handler.
    EXPECT_EQ(antwort->status, fall.status) << fall.pfad << " " << fall.kopf.size();
  }
}

TEST(Server, LeerlaufendeVerbindungenBlockierenNichts) {
  Laufend l;
  // Many idle keep-alive connections, each holding a socket open without a request.
  std::vector<std::unique_ptr<httplib::Client>> offen;
  // 40 connections, each made to serve one request and then left open.
  for (int i = 0; i < 40; ++i) {
    offen.push_back(std::make_unique<httplib::Client>("127.0.0.1", l.port));
    offen.back()->set_keep_alive(true);
    ASSERT_TRUE(offen.back()->Get("/didoda.webp"));
  }
  // Well below the server's keep-alive time-out of 5 s: a fixed pool of workers would still be
  // held by the idle connections when this request comes.
  l.client.set_read_timeout(2, 0);
  auto antwort = l.client.Get("/");
  ASSERT_TRUE(antwort);
  EXPECT_EQ(antwort->status, 200);
}

TEST(Server, LangsameAnfragenHaltenAndereNichtAuf) {
  Laufend l;
  // Ten requests that never finish their headers, as a slow or hostile client would send them.
  std::vector<std::unique_ptr<testhilfe::RoheVerbindung>> langsam;
  for (int i = 0; i < 10; ++i) {
    langsam.push_back(std::make_unique<testhilfe::RoheVerbindung>(l.port));
    ASSERT_TRUE(langsam.back()->Senden("POST /api/stand HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  }
  // Waits so that the ten connections are already held open when the real request is sent.
  std::this_thread::sleep_for(200ms);
  l.client.set_read_timeout(2, 0);
  // Answered within the 2-second read time-out only if the half-sent requests hold no worker.
  auto antwort = l.client.Get("/");
  ASSERT_TRUE(antwort);
  EXPECT_EQ(antwort->status, 200);
}

TEST(Server, UnsinnigeAnfragenSchadenNicht) {
  Laufend l;
  // An oversized header, an oversized path, raw binary bytes, a Content-Length too large for 64
  // bits, and a chunked body with an invalid size.
  const std::string unsinn[] = {
      "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX: " + std::string(100000, 'a') + "\r\n\r\n",
      "GET /" + std::string(100000, 'b') + " HTTP/1.1\r\n\r\n",
      std::string("\x00\xff\r\n\r\n\x16\x03\x01", 9),
      "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 99999999999999999999\r\n\r\n",
      "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
  };
  for (const auto& text : unsinn) {
    testhilfe::RoheVerbindung verbindung(l.port);
    ASSERT_TRUE(verbindung.Verbunden());
    verbindung.Senden(text);
    // Reads whatever the server sends back before moving on.
    verbindung.AllesEmpfangen(1);
  }
  // The server still serves the page after all of them.
  auto antwort = l.client.Get("/");
  ASSERT_TRUE(antwort);
  EXPECT_EQ(antwort->status, 200);
}

}  // namespace
}  // namespace oberflaeche
