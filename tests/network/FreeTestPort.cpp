// Prints the first of COUNT consecutive test ports that are free, for the tests run from shell
// scripts, so that they take their ports from the same range and in the same way as the test
// programs do.
//   free_test_port [udp|tcp|both] [COUNT]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/TestPorts.h"

int main(int argc, char** argv) {
  using testsupport::PortUse;
  PortUse use = PortUse::Udp;
  if (argc > 1) {
    if (std::strcmp(argv[1], "tcp") == 0) {
      use = PortUse::Tcp;
    } else if (std::strcmp(argv[1], "both") == 0) {
      use = PortUse::UdpAndTcp;
    } else if (std::strcmp(argv[1], "udp") != 0) {
      std::fprintf(stderr, "usage: free_test_port [udp|tcp|both] [COUNT]\n");
      return 2;
    }
  }
  const int count = argc > 2 ? std::atoi(argv[2]) : 1;
  if (count < 1 || count > 100) {
    std::fprintf(stderr, "free_test_port: COUNT must be 1 to 100\n");
    return 2;
  }
  const std::uint16_t port = testsupport::TestPort(use, count);
  if (port == 0) {
    std::fprintf(stderr, "free_test_port: no %d free ports in a row\n", count);
    return 1;
  }
  std::printf("%u\n", static_cast<unsigned>(port));
  return 0;
}
