/*
 * Fills a caller's buffer from getrandom, looping until every byte is supplied, so a return means
 * complete output.
 */
#include "SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace relayd {

void SecureRandomBytes(void* out, std::size_t n) {
  auto* p = static_cast<std::uint8_t*>(out);
  while (n > 0) {
    ssize_t got = getrandom(p, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "baize-relay: the kernel random source failed; stopping\n");
      std::abort();
    }
    // getrandom may deliver fewer bytes than asked, so the next call continues where this one
    // ended.
    p += got;
    n -= static_cast<std::size_t>(got);
  }
}

std::uint64_t SecureRandomU64() {
  std::uint64_t v = 0;
  SecureRandomBytes(&v, sizeof v);
  return v;
}

}  // namespace relayd
