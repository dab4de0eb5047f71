// libFuzzer target: one behaviour's synchronised variables read from hostile bytes, as an
// initial state and as an update. Whatever is accepted must say the same when written again.
#include <cstddef>
#include <cstdint>

#include "NetTestKit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine engine;
  static auto& player = engine.CreateObject("p").AddComponent<nettest::TestPlayer>();
  static auto& copy = engine.CreateObject("q").AddComponent<nettest::TestPlayer>();
  std::span<const std::uint8_t> bytes(data, size);
  for (bool initial : {true, false}) {
    engine::ByteReader r(bytes);
    if (!player.OnDeserialize(r, initial) || !r.AtEnd()) continue;
    // Accepted: the values read must write back to something that reads to the same values.
    engine::ByteWriter w;
    player.OnSerialize(w, true);
    engine::ByteReader again(w.Data());
    if (!copy.OnDeserialize(again, true) || !again.AtEnd() || copy.label != player.label ||
        copy.score != player.score || copy.spot != player.spot)
      __builtin_trap();
  }
  return 0;
}
