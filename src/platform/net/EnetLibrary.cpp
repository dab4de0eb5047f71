/*
 * Counts ENet's holders under one mutex: the first sets ENet up, the last tears it down.
 */
#include "platform/net/EnetLibrary.h"

#include <enet/enet.h>

#include <mutex>

#include "platform/core/Log.h"

namespace engine {

namespace {
std::mutex gMutex;
int gHolders = 0;
}  // namespace

EnetLibrary::EnetLibrary() {
  std::lock_guard lock(gMutex);
  if (gHolders == 0 && enet_initialize() != 0) {
    Log::Error("net: ENet could not be initialised");
    return;
  }
  ++gHolders;
  ready_ = true;
}

EnetLibrary::~EnetLibrary() {
  // A holder whose set-up failed was never counted, so it must not lower the count.
  if (!ready_) return;
  std::lock_guard lock(gMutex);
  if (--gHolders == 0) enet_deinitialize();
}

}  // namespace engine
