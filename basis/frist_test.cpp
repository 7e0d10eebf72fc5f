/*
 * Tests of Frist: cancellation without a deadline, inheritance of the shortest end and of
 * cancellation, cancellation that stays in the child, and sleep woken by cancellation.
 */
#include "basis/frist.h"

#include <gtest/gtest.h>

#include <thread>

namespace basis {
namespace {

using namespace std::chrono_literals;

TEST(Frist, OhneEndeLaeuftBisZumAbbruch) {
  Frist frist;
  EXPECT_FALSE(frist.Vorbei());
  EXPECT_FALSE(frist.Ende());
  frist.Abbrechen();
  EXPECT_TRUE(frist.Vorbei());
  EXPECT_TRUE(frist.Grund().Ist(Abgebrochen));
}

TEST(Frist, KindErbtAbbruchUndKuerzestesEnde) {
  Frist eltern;
  Frist kurz = eltern.Kind(20ms);
  // A 1 h child of a 20 ms Frist keeps the 20 ms end.
  Frist laenger = kurz.Kind(1h);
  EXPECT_EQ(laenger.Ende(), kurz.Ende());
  std::this_thread::sleep_for(30ms);
  EXPECT_TRUE(laenger.Vorbei());
  EXPECT_TRUE(laenger.Grund().Ist(Abgelaufen));
  EXPECT_FALSE(eltern.Vorbei());

  Frist kind = eltern.Kind(1h);
  eltern.Abbrechen();
  EXPECT_TRUE(kind.Vorbei());
  EXPECT_TRUE(kind.Grund().Ist(Abgebrochen));
}

TEST(Frist, AbbruchDesKindesBeruehrtElternNicht) {
  Frist eltern;
  Frist kind = eltern.Kind();
  kind.Abbrechen();
  EXPECT_FALSE(eltern.Vorbei());
}

TEST(Frist, SchlafenWachtBeimAbbruchAuf) {
  Frist frist;
  std::jthread abbrecher([&] {
    std::this_thread::sleep_for(20ms);
    frist.Abbrechen();
  });
  auto beginn = Frist::Uhr::now();
  // The child's token gets the stop forwarded from frist, so the hour-long sleep ends after about
  // 20 ms and reports false.
  EXPECT_FALSE(frist.Kind().Schlafen(1h));
  EXPECT_LT(Frist::Uhr::now() - beginn, 10s);
  EXPECT_TRUE(Frist().Schlafen(1ms));
}

}  // namespace
}  // namespace basis
