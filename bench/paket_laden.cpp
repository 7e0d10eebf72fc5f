// A package download through the guild client, for bench/paket_laden.sh.
//   krumfelden-bench-paket seite BYTES   serves BYTES at /paket.zip, prints its address, and
//                                        runs until its standard input closes
//   krumfelden-bench-paket laden ADRESSE downloads ADRESSE once with Client::Paket and prints
//                                        the bytes received and the peak memory in KiB
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "quelle/server.h"
#include "testhilfe/gildenseite.h"

namespace {

int seite(std::size_t bytes) {
  testhilfe::Gildenseite gildenseite;
  testhilfe::SeitenAntwort antwort;
  antwort.art = "application/zip";
  antwort.koerper.assign(bytes, 'P');
  gildenseite.Setzen("/paket.zip", std::move(antwort));
  std::cout << gildenseite.Adresse() << "/paket.zip" << std::endl;
  std::string zeile;
  while (std::getline(std::cin, zeile)) {
  }
  return 0;
}

int laden(const std::string& adresse) {
  auto client = quelle::Neu("");
  auto paket = client->Paket(basis::Frist().Kind(std::chrono::seconds(300)), adresse);
  if (!paket) {
    std::cerr << paket.error().Text() << "\n";
    return 1;
  }
  rusage verbrauch{};
  getrusage(RUSAGE_SELF, &verbrauch);
  std::cout << paket->size() << " " << verbrauch.ru_maxrss << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string art = argc > 2 ? argv[1] : "";
  if (art == "seite") return seite(std::stoull(argv[2]));
  if (art == "laden") return laden(argv[2]);
  std::cerr << "Aufruf: krumfelden-bench-paket seite BYTES | laden ADRESSE\n";
  return 2;
}
