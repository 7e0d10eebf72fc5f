// Windows: the same plain connection over Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "testhilfe/roh.h"

namespace testhilfe {

RoheVerbindung::RoheVerbindung(int port) {
  // Counted by Winsock: this start is balanced by the cleanup in the destructor.
  WSADATA daten;
  WSAStartup(MAKEWORD(2, 2), &daten);
  SOCKET sock = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(static_cast<u_short>(port));
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (sock != INVALID_SOCKET &&
      ::connect(sock, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0) {
    // SOCKET is an unsigned handle; it is kept in the shared long long field, which stays -1 when
    // connecting fails.
    sock_ = static_cast<long long>(sock);
  } else if (sock != INVALID_SOCKET) {
    ::closesocket(sock);
  }
}

RoheVerbindung::~RoheVerbindung() {
  if (sock_ >= 0) ::closesocket(static_cast<SOCKET>(sock_));
  // Called every time to balance the WSAStartup in the constructor, even when no socket was
  // opened.
  WSACleanup();
}

bool RoheVerbindung::Verbunden() const {
  return sock_ >= 0;
}

bool RoheVerbindung::Senden(std::string_view text) {
  while (!text.empty()) {
    // send takes an int length, so large texts go out in pieces of at most 1 << 20 = 1048576
    // bytes; a partial send continues with the rest.
    int stueck = int(std::min<std::size_t>(text.size(), 1 << 20));
    int n = ::send(static_cast<SOCKET>(sock_), text.data(), stueck, 0);
    if (n <= 0) return false;
    text.remove_prefix(std::size_t(n));
  }
  return true;
}

std::string RoheVerbindung::AllesEmpfangen(int sekunden) {
  std::string alles;
  char puffer[4096];
  WSAPOLLFD warten{static_cast<SOCKET>(sock_), POLLRDNORM, 0};
  // Each recv is preceded by a fresh wait of up to sekunden * 1000 ms; a timeout, an error or a
  // closed peer (recv 0) ends the loop and what has arrived is returned.
  while (::WSAPoll(&warten, 1, sekunden * 1000) > 0) {
    int n = ::recv(static_cast<SOCKET>(sock_), puffer, sizeof puffer, 0);
    if (n <= 0) break;
    alles.append(puffer, std::size_t(n));
  }
  return alles;
}

}  // namespace testhilfe
