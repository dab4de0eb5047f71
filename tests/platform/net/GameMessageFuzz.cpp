// libFuzzer target: game messages as a joined device receives them from its host (spawns with
// initial states, remote calls, variable updates, authority, transforms) and as the host
// receives them from a client (commands, transforms). The first input byte picks the side.
#include <cstddef>
#include <cstdint>

#include "FuzzTransport.h"
#include "NetTestKit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static engine::Engine engine;
  engine::Log::SetQuiet(true);
  engine::Log::ClearRecent();
  auto& manager = nettest::MakeManager(7777);
  manager.SetTransport(
      std::make_unique<nettest::FuzzTransport>(std::span<const std::uint8_t>(data + 1, size - 1)));
  bool host = data[0] & 1;
  if (host ? !manager.StartHost() : !manager.StartClient()) __builtin_trap();
  for (int frame = 0; frame < 3; ++frame) engine.Tick(1.0f / 60.0f);
  // Everything this input made goes before the next one.
  std::vector<engine::SceneObject*> roots;
  for (auto& o : engine.objects())
    if (!o->transform().parent()) roots.push_back(o.get());
  for (auto* o : roots) engine.Destroy(o);
  engine.Tick(1.0f / 60.0f);
  if (!engine.objects().empty()) __builtin_trap();
  return 0;
}
