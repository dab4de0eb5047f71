#include "RedisMatchDirectory.h"

#include <hiredis/hiredis.h>

#include <charconv>

#include "platform/core/Log.h"

namespace relayd {
namespace {

using Clock = std::chrono::steady_clock;
using engine::Log;
using engine::Str;

constexpr long kScanLimit = 2000;  // entries read per scan: bounds the work a list request costs
// A Redis on the same network answers in well under a millisecond; one that takes longer than
// this is treated as gone, and is not tried again for a second, so a stopped Redis costs the
// directory's thread one wait a second instead of one per call.
constexpr timeval kReplyLimit{0, 500000};
constexpr auto kRetryAfter = std::chrono::seconds(1);

void FreeReply(redisReply* r) {
  if (r) freeReplyObject(r);
}

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text has to be one number that fits T: "12x", an empty string and, for an unsigned
  // T, "-1" all fail.
  return ec == std::errc() && end == s.data() + s.size();
}

std::optional<MatchId> ParseId(std::string_view hex) {
  MatchId id = 0;
  if (hex.size() != 16) return std::nullopt;
  auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), id, 16);
  if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
  return id;
}

// A hash as HGETALL gives it (field, value, field, value, ...) read back into an entry. The
// store is shared, so its contents are checked like any other input.
std::optional<DirectoryEntry> EntryFrom(MatchId id, const redisReply* r) {
  if (!r || r->type != REDIS_REPLY_ARRAY || r->elements == 0 || r->elements % 2)
    return std::nullopt;
  std::map<std::string, std::string> f;
  for (std::size_t i = 0; i + 1 < r->elements; i += 2) {
    const redisReply* k = r->element[i];
    const redisReply* v = r->element[i + 1];
    if (k->type != REDIS_REPLY_STRING || v->type != REDIS_REPLY_STRING) return std::nullopt;
    f[std::string(k->str, k->len)] = std::string(v->str, v->len);
  }
  DirectoryEntry e;
  e.id = id;
  e.name = f["name"].substr(0, engine::relay::kMaxNameBytes);
  e.relayAddress = f["relay"].substr(0, engine::relay::kMaxAddressBytes);
  // A password this relay cannot check (another scheme or cost) makes the match unknown here,
  // never open.
  auto password = MatchPassword::FromText(f["password"]);
  e.advertised = f["advertised"] == "1";
  if (!password || !ParseNumber(f["size"], e.maxSize) || !ParseNumber(f["seats"], e.seatsTaken) ||
      !ParseNumber(f["skill"], e.skill) || !ParseNumber(f["domain"], e.domain) ||
      !ParseNumber(f["order"], e.order))
    return std::nullopt;
  e.password = std::move(*password);
  return e;
}

}  // namespace

RedisMatchDirectory::RedisMatchDirectory(Settings settings) : settings_(std::move(settings)) {
  EnsureConnected();
}

RedisMatchDirectory::~RedisMatchDirectory() {
  // Matches of a relay that stops cleanly go at once rather than at the end of their time.
  for (auto it = own_.begin(); it != own_.end();) Remove((it++)->first);
  if (ctx_) redisFree(ctx_);
}

bool RedisMatchDirectory::EnsureConnected() {
  if (ctx_) return true;
  const auto now = Clock::now();
  if (now < nextConnectTry_) return false;
  nextConnectTry_ = now + kRetryAfter;
  redisContext* c = redisConnectWithTimeout(settings_.host.c_str(), settings_.port, kReplyLimit);
  if (!c || c->err) {
    ++errors_;
    Log::Warn(Str("relay directory: cannot reach Redis at ", settings_.host, ":", settings_.port,
                  c ? Str(" (", c->errstr, ")") : ""));
    if (c) redisFree(c);
    return false;
  }
  redisSetTimeout(c, kReplyLimit);
  ctx_ = c;
  Log::Info(Str("relay directory: connected to Redis at ", settings_.host, ":", settings_.port));
  // Whatever this relay held before the loss is written again.
  for (const auto& [id, entry] : own_) AppendPut(entry);
  for (std::size_t i = 0; ctx_ && i < own_.size() * 3; ++i) NextReply();
  return ctx_ != nullptr;
}

void RedisMatchDirectory::Drop(const char* what) {
  Log::Warn(Str("relay directory: Redis ", what, ctx_ && ctx_->err ? Str(": ", ctx_->errstr) : ""));
  if (ctx_) redisFree(ctx_);
  ctx_ = nullptr;
  ++errors_;
  nextConnectTry_ = Clock::now() + kRetryAfter;
}

void RedisMatchDirectory::Append(const std::vector<std::string>& args) {
  if (!ctx_) return;
  std::vector<const char*> argv;
  std::vector<std::size_t> lens;
  for (const std::string& a : args) {
    argv.push_back(a.data());
    lens.push_back(a.size());
  }
  if (redisAppendCommandArgv(ctx_, static_cast<int>(argv.size()), argv.data(), lens.data()) !=
      REDIS_OK)
    Drop("command could not be queued");
}

RedisMatchDirectory::Reply RedisMatchDirectory::NextReply() {
  Reply none(nullptr, FreeReply);
  if (!ctx_) return none;
  void* raw = nullptr;
  if (redisGetReply(ctx_, &raw) != REDIS_OK) {
    Drop("connection lost");
    return none;
  }
  Reply r(static_cast<redisReply*>(raw), FreeReply);
  if (r && r->type == REDIS_REPLY_ERROR) {
    ++errors_;
    Log::Warn(Str("relay directory: Redis says ", r->str));
  }
  return r;
}

RedisMatchDirectory::Reply RedisMatchDirectory::Command(const std::vector<std::string>& args) {
  if (!EnsureConnected()) return Reply(nullptr, FreeReply);
  Append(args);
  return NextReply();
}

std::string RedisMatchDirectory::KeyOf(MatchId id) const {
  return settings_.keyPrefix + "match:" + engine::relay::MatchIdText(id);
}

// Queues three commands and reads no reply. Callers follow with three NextReply calls per entry,
// so adding a command here means changing the counts in Put, Refresh and EnsureConnected.
void RedisMatchDirectory::AppendPut(const DirectoryEntry& e) {
  const std::string key = KeyOf(e.id);
  Append({"HSET",       key,
          "name",       e.name,
          "size",       std::to_string(e.maxSize),
          "seats",      std::to_string(e.seatsTaken),
          "advertised", e.advertised ? "1" : "0",
          "password",   e.password.Text(),
          "skill",      std::to_string(e.skill),
          "domain",     std::to_string(e.domain),
          "relay",      e.relayAddress,
          "order",      std::to_string(e.order)});
  Append({"EXPIRE", key, std::to_string(settings_.ttl.count())});
  Append({"ZADD", IndexKey(), std::to_string(e.order), engine::relay::MatchIdText(e.id)});
}

bool RedisMatchDirectory::Put(const DirectoryEntry& entry) {
  own_[entry.id] = entry;
  snapshot_.reset();
  if (!EnsureConnected()) return false;
  AppendPut(entry);
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    Reply r = NextReply();
    // The loop goes on after a failure, because a reply left unread would be taken for the answer
    // to the next command.
    ok = ok && r && r->type != REDIS_REPLY_ERROR;
  }
  return ok;
}

void RedisMatchDirectory::Remove(MatchId id) {
  // Erased before connecting, because own_ is what a reconnect, now or later, writes back.
  own_.erase(id);
  snapshot_.reset();
  if (!EnsureConnected()) return;
  Append({"DEL", KeyOf(id)});
  Append({"ZREM", IndexKey(), engine::relay::MatchIdText(id)});
  NextReply();
  NextReply();
}

std::optional<DirectoryEntry> RedisMatchDirectory::Find(MatchId id) {
  Reply r = Command({"HGETALL", KeyOf(id)});
  return EntryFrom(id, r.get());
}

std::optional<std::vector<DirectoryEntry>> RedisMatchDirectory::List(
    const engine::relay::ListMatchesRequest& query) {
  if (!snapshot_) snapshot_ = ReadAll();
  if (!snapshot_) return std::nullopt;
  return PageOf(*snapshot_, query);
}

std::optional<std::vector<DirectoryEntry>> RedisMatchDirectory::ReadAll() {
  // The end index of ZRANGE is inclusive, so 0 to 1999 reads 2000 ids, lowest score and therefore
  // oldest match first.
  Reply ids = Command({"ZRANGE", IndexKey(), "0", std::to_string(kScanLimit - 1)});
  if (!ids || ids->type != REDIS_REPLY_ARRAY) return std::nullopt;
  std::vector<MatchId> order;
  for (std::size_t i = 0; i < ids->elements; ++i) {
    const redisReply* e = ids->element[i];
    if (e->type != REDIS_REPLY_STRING) continue;
    if (auto id = ParseId(std::string_view(e->str, e->len))) {
      // Keeps the ids in the sequence their HGETALLs were queued, which is the only link between a
      // reply and its match.
      order.push_back(*id);
      Append({"HGETALL", KeyOf(*id)});
    }
  }
  std::vector<DirectoryEntry> entries;
  std::vector<MatchId> gone;
  for (MatchId id : order) {
    Reply r = NextReply();
    // A lost connection must end the scan here; otherwise the missing replies would make live
    // matches look expired.
    if (!ctx_) return std::nullopt;
    if (auto entry = EntryFrom(id, r.get()))
      entries.push_back(std::move(*entry));
    else
      gone.push_back(id);
  }
  // Index members whose hash has expired (their relay stopped refreshing) are tidied away.
  for (MatchId id : gone) Append({"ZREM", IndexKey(), engine::relay::MatchIdText(id)});
  for (std::size_t i = 0; i < gone.size(); ++i) NextReply();
  return entries;
}

void RedisMatchDirectory::Refresh(Clock::time_point now) {
  snapshot_.reset();  // the next batch of requests reads the directory afresh
  // A lost Redis is tried again here (once a second at most) rather than only when a call comes:
  // while it is lost the relay refuses new matches without calling, so no call would come.
  if (!ctx_) {
    EnsureConnected();
    return;
  }
  if (now < nextRefresh_) return;
  nextRefresh_ = now + settings_.ttl / 3;
  if (own_.empty() || !EnsureConnected()) return;
  for (const auto& [id, entry] : own_) AppendPut(entry);
  for (std::size_t i = 0; ctx_ && i < own_.size() * 3; ++i) NextReply();
}

}  // namespace relayd
