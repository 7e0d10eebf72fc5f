#include <gtest/gtest.h>

#include <thread>

#include "oberflaeche/app.h"
#include "testhilfe/umgebung.h"

namespace oberflaeche {
namespace {

// Changes from many requests at once: the file ends up as the settings in memory, never as an
// older copy saved late.
TEST(WerteAendern, DateiFolgtDerLetztenAenderung) {
  testhilfe::KonfigOrdner konfig;
  App app("0.22.1", nullptr, {});
  {
    std::vector<std::jthread> faeden;
    for (int faden = 0; faden < 6; ++faden) {
      faeden.emplace_back([&app, faden] {
        for (int i = 0; i < 15; ++i) {
          app.werteAendern([&](einstellungen::Werte& w) {
            w.Entfernen("A" + std::to_string(faden) + "_" + std::to_string(i));
          });
        }
      });
    }
  }
  std::scoped_lock sperre(app.mu);
  EXPECT_EQ(app.werte.Entfernt.size(), 90u);
  EXPECT_EQ(einstellungen::Laden(), app.werte);
}

}  // namespace
}  // namespace oberflaeche
