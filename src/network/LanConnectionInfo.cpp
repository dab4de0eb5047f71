/*
 * Spells out one announced game on a single line for logs.
 */
#include "network/LanConnectionInfo.h"

std::string LanConnectionInfo::ToString() const {
  return "IP address: " + ipAddress + ", Port: " + std::to_string(port) + ", Name: " + name;
}
