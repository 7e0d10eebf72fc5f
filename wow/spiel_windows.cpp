// Whether the game runs, on Windows: tasklist, asked once per game executable.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "wow/finden_intern.h"
#include "wow/pfad.h"

namespace wow {

namespace {

// An inheritable handle that closes itself.
struct Griff {
  HANDLE h = nullptr;
  ~Griff() {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

// A list of the handles a child may inherit; nullptr from liste() when the system has none.
class Attribute {
 public:
  Attribute(HANDLE* griffe, std::size_t anzahl) {
    SIZE_T groesse = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &groesse);
    speicher_.resize(groesse);
    auto liste = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(speicher_.data());
    if (!InitializeProcThreadAttributeList(liste, 1, 0, &groesse)) return;
    if (!UpdateProcThreadAttribute(liste, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, griffe,
                                   anzahl * sizeof(HANDLE), nullptr, nullptr)) {
      DeleteProcThreadAttributeList(liste);
      return;
    }
    liste_ = liste;
  }
  ~Attribute() {
    if (liste_) DeleteProcThreadAttributeList(liste_);
  }
  Attribute(const Attribute&) = delete;
  Attribute& operator=(const Attribute&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST liste() const { return liste_; }

 private:
  std::vector<char> speicher_;
  LPPROC_THREAD_ATTRIBUTE_LIST liste_ = nullptr;
};

// tasklist from the system folder, never one that happens to lie beside the program or in the
// working directory, which the plain search order would try first.
std::wstring tasklistPfad() {
  std::wstring ordner(MAX_PATH, L'\0');
  const UINT laenge = GetSystemDirectoryW(ordner.data(), UINT(ordner.size()));
  if (laenge == 0 || laenge >= ordner.size()) return L"tasklist.exe";
  ordner.resize(laenge);
  return ordner + L"\\tasklist.exe";
}

// The output of tasklist for one image name, or nothing when it could not run or failed.
std::optional<std::string> tasklist(std::string_view programm) {
  SECURITY_ATTRIBUTES erben{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Griff lesen, schreiben, nichts;
  if (!CreatePipe(&lesen.h, &schreiben.h, &erben, 0)) return std::nullopt;
  SetHandleInformation(lesen.h, HANDLE_FLAG_INHERIT, 0);
  nichts.h = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         &erben, OPEN_EXISTING, 0, nullptr);

  STARTUPINFOEXW start{};
  start.StartupInfo.cb = sizeof(start);
  start.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  start.StartupInfo.wShowWindow = SW_HIDE;
  start.StartupInfo.hStdInput = nichts.h;
  start.StartupInfo.hStdOutput = schreiben.h;
  start.StartupInfo.hStdError = nichts.h;
  // Only these handles go to the child, not every inheritable one of the process (the server's
  // sockets among them).
  HANDLE weitergeben[] = {schreiben.h, nichts.h};
  Attribute attribute(weitergeben, nichts.h == INVALID_HANDLE_VALUE ? 1 : 2);
  start.lpAttributeList = attribute.liste();
  const auto anwendung = tasklistPfad();
  // The five arguments; the image name is one of the fixed executable names.
  std::wstring befehl = L"tasklist /FI \"IMAGENAME eq " +
                        std::wstring(programm.begin(), programm.end()) + L"\" /NH /FO CSV";
  PROCESS_INFORMATION prozess{};
  const DWORD art = CREATE_NO_WINDOW | (start.lpAttributeList ? EXTENDED_STARTUPINFO_PRESENT : 0);
  if (!CreateProcessW(anwendung.c_str(), befehl.data(), nullptr, nullptr, TRUE, art, nullptr,
                      nullptr, &start.StartupInfo, &prozess)) {
    return std::nullopt;
  }
  CloseHandle(prozess.hThread);
  CloseHandle(schreiben.h);  // so the pipe ends when tasklist does
  schreiben.h = nullptr;

  std::string ausgabe;
  char puffer[4096];
  DWORD gelesen = 0;
  while (ReadFile(lesen.h, puffer, sizeof(puffer), &gelesen, nullptr) && gelesen > 0) {
    ausgabe.append(puffer, gelesen);
  }
  WaitForSingleObject(prozess.hProcess, INFINITE);
  DWORD ende = 1;
  const bool beendet = GetExitCodeProcess(prozess.hProcess, &ende);
  CloseHandle(prozess.hProcess);
  if (!beendet || ende != 0) return std::nullopt;
  return ausgabe;
}

}  // namespace

bool SpielLaeuft() {
  for (auto programm : spielProgramme) {
    auto ausgabe = tasklist(programm);
    if (ausgabe && kleinAscii(*ausgabe).find(kleinAscii(programm)) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace wow
