/*
 * Opens a blocking TCP connection to the loopback address and sends and receives raw bytes over it
 * with plain socket calls.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "testhilfe/roh.h"

namespace testhilfe {

RoheVerbindung::RoheVerbindung(int port) {
  int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(static_cast<uint16_t>(port));
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // On any failure sock_ stays -1, which Verbunden reports; the other methods do not check it.
  if (sock >= 0 && ::connect(sock, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0) {
    sock_ = sock;
  } else if (sock >= 0) {
    ::close(sock);
  }
}

RoheVerbindung::~RoheVerbindung() {
  if (sock_ >= 0) ::close(int(sock_));
}

bool RoheVerbindung::Verbunden() const {
  return sock_ >= 0;
}

bool RoheVerbindung::Senden(std::string_view text) {
  while (!text.empty()) {
    // MSG_NOSIGNAL turns a peer that closed early into an error instead of SIGPIPE; a partial send
    // continues with the rest.
    ssize_t n = ::send(int(sock_), text.data(), text.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    text.remove_prefix(std::size_t(n));
  }
  return true;
}

std::string RoheVerbindung::AllesEmpfangen(int sekunden) {
  std::string alles;
  char puffer[4096];
  pollfd warten{int(sock_), POLLIN, 0};
  // The timeout restarts before every read, so with sekunden 2 reading ends two seconds after the
  // last data, not after the call; a recv of 0 (peer closed) or an error ends it sooner.
  while (::poll(&warten, 1, sekunden * 1000) > 0) {
    ssize_t n = ::recv(int(sock_), puffer, sizeof puffer, 0);
    if (n <= 0) break;
    alles.append(puffer, std::size_t(n));
  }
  return alles;
}

}  // namespace testhilfe
