#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "testhilfe/ordner.h"
#include "wow/finden.h"
#include "wow/pfad.h"

namespace wow {
namespace {

namespace fs = std::filesystem;

// A copy of this test program under the given name, started suspended so it only sits in the
// process list, and ended when it goes out of scope.
class Prozess {
 public:
  Prozess(const fs::path& ordner, const std::wstring& name) {
    wchar_t selbst[32768];
    GetModuleFileNameW(nullptr, selbst, 32768);
    const auto programm = ordner / name;
    fs::copy_file(selbst, programm);
    std::wstring befehl = L"\"" + programm.wstring() + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    EXPECT_TRUE(CreateProcessW(programm.c_str(), befehl.data(), nullptr, nullptr, FALSE,
                               CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &start,
                               &prozess_));
  }
  ~Prozess() {
    if (!prozess_.hProcess) return;
    TerminateProcess(prozess_.hProcess, 1);
    WaitForSingleObject(prozess_.hProcess, INFINITE);
    CloseHandle(prozess_.hThread);
    CloseHandle(prozess_.hProcess);
  }

 private:
  PROCESS_INFORMATION prozess_{};
};

// Wine 8's tasklist is a stub that prints nothing; only a tasklist that lists this very process
// can tell anything apart.
bool tasklistListetProzesse() {
  wchar_t selbst[32768];
  GetModuleFileNameW(nullptr, selbst, 32768);
  FILE* aus = _wpopen(L"tasklist /NH /FO CSV", L"rb");
  if (!aus) return false;
  std::string text;
  char puffer[4096];
  while (auto n = std::fread(puffer, 1, sizeof(puffer), aus)) text.append(puffer, n);
  _pclose(aus);
  return kleinAscii(text).find(kleinAscii(fs::path(selbst).filename().string())) !=
         std::string::npos;
}

TEST(SpielLaeuftWindows, TasklistFindetJedesSpielProgramm) {
  const struct {
    std::wstring name;
    bool spiel;
  } faelle[] = {
      {L"Wow.exe", true},  {L"WowClassic.exe", true}, {L"WowT.exe", true},
      {L"WowB.exe", true}, {L"MyWow.exe", false},     {L"WowX.exe", false},
  };
  if (!tasklistListetProzesse()) GTEST_SKIP() << "tasklist listet hier keine Prozesse";
  EXPECT_FALSE(SpielLaeuft());
  for (const auto& [name, spiel] : faelle) {
    testhilfe::Ordner tmp;
    Prozess prozess(tmp.Pfad(), name);
    EXPECT_EQ(SpielLaeuft(), spiel) << fs::path(name).string();
  }
}

}  // namespace
}  // namespace wow
