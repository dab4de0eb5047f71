// libFuzzer target: the relay's control messages, read as a request (the relay's side) and as
// an answer (the device's side). Whatever decodes must survive being written and read again
// unchanged, so a decoder that accepts something its encoder cannot say is caught too. (Packed
// integers may arrive in a longer form than ours, so the bytes themselves may differ.)
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/net/RelayProtocol.h"

namespace {

template <class Decode>
void RoundTrip(std::span<const std::uint8_t> bytes, Decode decode) {
  auto first = decode(bytes);
  if (!first) return;
  auto again = engine::relay::Encode(*first);
  auto second = decode(again);
  if (!second || !(*second == *first)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  RoundTrip(bytes, [](auto b) { return engine::relay::DecodeRequest(b); });
  RoundTrip(bytes, [](auto b) { return engine::relay::DecodeAnswer(b); });
  engine::relay::ParseHostPort(std::string(bytes.begin(), bytes.end()));
  return 0;
}
