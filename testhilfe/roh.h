// A plain TCP connection to 127.0.0.1 for tests that must send what no HTTP client would:
// half a request, a trickle, oversized headers.
#pragma once

#include <string>
#include <string_view>

namespace testhilfe {

class RoheVerbindung {
 public:
  explicit RoheVerbindung(int port);
  ~RoheVerbindung();
  RoheVerbindung(const RoheVerbindung&) = delete;
  RoheVerbindung& operator=(const RoheVerbindung&) = delete;

  bool Verbunden() const;
  bool Senden(std::string_view text);
  // Everything the peer sends until it closes or `sekunden` pass without data.
  std::string AllesEmpfangen(int sekunden);

 private:
  long long sock_ = -1;
};

}  // namespace testhilfe
