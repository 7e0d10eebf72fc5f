/* Test helper, preloaded into the program: every socket() fails as if the system refused it,
   so the start failure path can be seen for real. */
#include <errno.h>

int socket(int domain, int type, int protocol) {
  (void)domain, (void)type, (void)protocol;
  errno = EACCES;
  return -1;
}
