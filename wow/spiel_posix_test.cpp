/*
 * Checks SpielLaeuft on Linux by running copies of sleep from a temporary folder under game and
 * non-game file names. Matching ignores case, and a name that merely contains one of the
 * executables does not count.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "testhilfe/ordner.h"
#include "wow/finden.h"

extern char** environ;

namespace wow {
namespace {

namespace fs = std::filesystem;

// A copy of sleep running under the given file name, ended when it goes out of scope.
class Prozess {
 public:
  Prozess(const fs::path& ordner, const std::string& name) {
    const auto programm = ordner / name;
    fs::copy_file("/bin/sleep", programm);
    std::string pfad = programm.string(), dauer = "60";
    char* argumente[] = {pfad.data(), dauer.data(), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, pfad.c_str(), nullptr, nullptr, argumente, environ), 0);
  }
  ~Prozess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Reaping matters: an unreaped child keeps its /proc entry and its comm, so the next "before"
    // check would still see it.
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = 0;
};

TEST(SpielLaeuft, ErkenntDieVierProgrammeUnterJedemOrdner) {
  const struct {
    std::string name;
    bool spiel;
  } faelle[] = {
      {"Wow.exe", true}, {"WowClassic.exe", true}, {"WowT.exe", true},     {"WowB.exe", true},
      {"wow.EXE", true}, {"MyWow.exe", false},     {"Wow.exe.bak", false}, {"WowX.exe", false},
  };
  for (const auto& [name, spiel] : faelle) {
    testhilfe::Ordner tmp;
    // Requires that no game runs on the test machine.
    EXPECT_FALSE(SpielLaeuft()) << "before " << name;
    Prozess prozess(tmp.Pfad(), name);
    EXPECT_EQ(SpielLaeuft(), spiel) << name;
  }
}

}  // namespace
}  // namespace wow
