#include "network/NetworkDiscovery_LAN.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/core/Scene.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkManager.h"
#include "profile/PlayerInfo.h"

namespace {

// How many 16-bit units the UTF-8 sequence starting with `lead` takes in an announcement, and
// how many bytes it has.
std::pair<int, std::size_t> CharacterAt(const std::string& text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t bytes = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                    : (lead & 0xF8) == 0xF0   ? 4
                                                              : 1;
  if (i + bytes > text.size()) bytes = 1;
  return {bytes == 4 ? 2 : 1, bytes};
}

// A whole number as the announcement writes it: white space around it and a leading sign
// allowed, nothing else, and it must fit 32 bits.
std::optional<std::int32_t> ReadPort(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (begin < end && text[begin] == '+') ++begin;
  std::int32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
  if (begin == end || ec != std::errc() || ptr != text.data() + end) return std::nullopt;
  return value;
}

}  // namespace

void NetworkDiscovery_LAN::OnCreate() {
  Initialize();
  StartAsClient();
}

// The clean-up runs while the component is live; its first pass is at once.
void NetworkDiscovery_LAN::OnEnable() { StartSequence(CleanupCo()); }

// The port is the one set when the lobby opens: changing it later is not announced.
void NetworkDiscovery_LAN::OnStart() {
  if (!textBuilt_) BuildBroadcastText();
}

void NetworkDiscovery_LAN::BuildBroadcastText() {
  textBuilt_ = true;
  const engine::NetworkManager* manager = engine::NetworkManager::Instance();
  const PlayerInfo* profile = PlayerInfo::Instance();
  broadcastData = BroadcastText(manager ? manager->networkPort : 7777,
                                profile ? profile->PlayerName() : "", broadcastDataMaxSize);
}

void NetworkDiscovery_LAN::StartBroadcast() {
  // Host pressed in the frame the lobby opens comes before this component's start: the first
  // announcement carries the game all the same.
  if (!textBuilt_) BuildBroadcastText();
  StopBroadcast();
  Initialize();
  // The host goes on announcing from the match scene while it waits there for an opponent.
  sceneObject().MarkPersistent();
  StartAsServer();
}

void NetworkDiscovery_LAN::StopServer() {
  if (isServer()) engine::Destroy(&sceneObject());
}

// The announcing discovery service lives on an object of its own, which goes with it.
void NetworkDiscovery_LAN::StopLanAnnouncement() {
  for (engine::NetworkDiscovery* discovery : engine::FindObjectsOfType<engine::NetworkDiscovery>())
    if (discovery->isServer()) engine::Destroy(&discovery->sceneObject());
}

void NetworkDiscovery_LAN::OnReceivedBroadcast(const std::string& fromAddress,
                                               const std::string& data) {
  const std::string text = FirstCharacters(data, broadcastDataMaxSize);
  // An IPv4 sender in IPv6-mapped form (::ffff:192.168.1.20) is known by its IPv4 part.
  const std::size_t colon = fromAddress.rfind(':');
  LanConnectionInfo info;
  info.ipAddress = colon == std::string::npos ? fromAddress : fromAddress.substr(colon + 1);
  const std::size_t comma = text.find(',');
  if (comma != std::string::npos) {
    std::optional<std::int32_t> port = ReadPort(text.substr(0, comma));
    if (!port) {
      engine::Log::Debug("discovery: an announcement from " + info.ipAddress +
                         " without a port number dropped");
      return;
    }
    info.port = *port;
    info.name = text.substr(comma + 1);
  }
  const double expiry = engine::Time::time + timeout;
  for (auto& [known, knownExpiry] : connections) {
    if (known == info) {
      knownExpiry = expiry;
      return;
    }
  }
  if (connections.size() >= maxGames) {
    engine::Log::Debug("discovery: " + std::to_string(maxGames) + " games listed; " +
                       info.ToString() + " is not");
    return;
  }
  connections.emplace_back(std::move(info), expiry);
  ReportListUpdate();
}

void NetworkDiscovery_LAN::ReportListUpdate() { GamesListUpdated.Invoke(Games()); }

std::vector<LanConnectionInfo> NetworkDiscovery_LAN::Games() const {
  std::vector<LanConnectionInfo> games;
  games.reserve(connections.size());
  for (const auto& entry : connections) games.push_back(entry.first);
  return games;
}

// Each pass removes the entries that ran out, telling the subscribers once per entry.
engine::Sequence NetworkDiscovery_LAN::CleanupCo() {
  while (true) {
    const std::vector<LanConnectionInfo> snapshot = Games();
    for (const LanConnectionInfo& game : snapshot) {
      auto it = std::find_if(connections.begin(), connections.end(),
                             [&](const auto& entry) { return entry.first == game; });
      if (it == connections.end() || it->second > engine::Time::time) continue;
      connections.erase(it);
      ReportListUpdate();
    }
    co_await engine::Seconds(timeout);
  }
}

std::string NetworkDiscovery_LAN::BroadcastText(int port, const std::string& playerName,
                                                int length) {
  std::string text = FirstCharacters(std::to_string(port) + "," + playerName, length);
  int characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    auto [units, bytes] = CharacterAt(text, i);
    characters += units;
    i += bytes;
  }
  if (characters < length) text.append(static_cast<std::size_t>(length - characters), ' ');
  return text;
}

std::string NetworkDiscovery_LAN::FirstCharacters(const std::string& text, int length) {
  int characters = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    auto [units, bytes] = CharacterAt(text, i);
    if (characters + units > length) break;
    characters += units;
    i += bytes;
  }
  return text.substr(0, i);
}
