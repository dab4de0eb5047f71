// libFuzzer target: LAN discovery datagrams. Whatever decodes must encode to the same bytes.
#include <cstddef>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetworkDiscovery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine engine;
  static auto& discovery = engine.CreateObject("d").AddComponent<engine::NetworkDiscovery>();
  std::span<const std::uint8_t> bytes(data, size);
  auto text = discovery.DecodeDatagram(bytes);
  if (!text) return 0;
  auto again = discovery.EncodeDatagram(*text);
  if (std::vector<std::uint8_t>(bytes.begin(), bytes.end()) != again) __builtin_trap();
  return 0;
}
