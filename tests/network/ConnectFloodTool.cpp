// Forged ENet connection requests at a port on 127.0.0.1, for the tests run from shell scripts.
//   connect_flood PORT SOURCES PER_SECOND_PER_SOURCE SECONDS
// The requests come from 127.0.0.2 and up, one address per source; it ends after SECONDS.
#include <cstdio>
#include <cstdlib>

#include "support/ConnectFlood.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: connect_flood PORT SOURCES PER_SECOND_PER_SOURCE SECONDS\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const int sources = std::atoi(argv[2]);
  const double rate = std::atof(argv[3]);
  const double seconds = std::atof(argv[4]);
  if (port < 1 || port > 65535 || sources < 1 || sources > 200 || rate <= 0 || seconds <= 0 ||
      seconds > 60) {
    std::fprintf(stderr, "connect_flood: PORT 1-65535, SOURCES 1-200, SECONDS up to 60\n");
    return 2;
  }
  testsupport::ConnectFlood flood({static_cast<std::uint16_t>(port),
                                   testsupport::ConnectFlood::Sources(sources), rate, 4, seconds});
  if (flood.sockets() == 0) {
    std::fprintf(stderr, "connect_flood: no source address could be bound\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  flood.Stop();
  std::printf("connect_flood: %llu requests\n", static_cast<unsigned long long>(flood.sent()));
  return 0;
}
