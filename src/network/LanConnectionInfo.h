#pragma once

#include <cstdint>
#include <string>

// One game announced on the local network: where its host listens and the host player's name
// as announced (trailing spaces of the announcement included). Two records are the same game
// when all three fields are equal, so a host that changes its name, port or address shows up as
// a new game while the old entry runs out.
struct LanConnectionInfo {
  std::string ipAddress;
  std::int32_t port = 0;
  std::string name;

  bool operator==(const LanConnectionInfo&) const = default;

  // "IP address: 192.168.1.20, Port: 7777, Name: Sam"
  std::string ToString() const;
};
