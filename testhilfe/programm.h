// Running an outside program from a test: an argument vector, never a shell.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testhilfe {

struct Ausgang {
  int Code = -1;
  std::string Ausgabe;  // what it wrote to standard output; standard error passes through
};

// Starts `programm` (an absolute path of the host system, e.g. "/usr/bin/lua5.1") with
// `argumente`, feeds it `eingabe` on standard input and waits for it to end. Nothing when the
// program cannot be started at all.
std::optional<Ausgang> Ausfuehren(const std::filesystem::path& programm,
                                  const std::vector<std::string>& argumente,
                                  std::string_view eingabe);

}  // namespace testhilfe
