/*
 * Reaches the live network manager through this interface, or gives null.
 */
#include "screens/NetworkSession.h"

#include "platform/net/NetworkManager.h"

NetworkSession* NetworkSession::Current() {
  return dynamic_cast<NetworkSession*>(engine::NetworkManager::Instance());
}
