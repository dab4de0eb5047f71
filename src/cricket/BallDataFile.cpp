/*
 * Reads the JSON of deliveries and hit flights into a BallDataFile and refuses whatever does not
 * match the expected shape. Small checkers take a value together with the path that leads to it,
 * so an error names its place, as in deliveries[2].strikeTimes[0].from. The first fault throws
 * BadData, which Parse turns into an empty result with only error set. Callers have to look at
 * error before they use the lists.
 */
#include "cricket/BallDataFile.h"

#include <cmath>
#include <set>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/data/JsonData.h"

namespace cricket {

namespace {

// Thrown by Bad and caught in Parse; a checker called outside Parse's try block would let it
// escape.
struct BadData {
  std::string message;
};

using engine::DataValue;

// It does not return, so a caller can use the value right after its check without an else branch.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
  throw BadData{where + ": " + what};
}

// The object at `where` must hold exactly these keys.
void Keys(const DataValue& v, const std::string& where, const std::set<std::string>& keys) {
  if (!v.IsObject()) Bad(where, "must be an object");
  // Unknown keys are looked for first, so a misspelt key is reported as it was written and not as
  // a missing one.
  for (const auto& [key, value] : v.Members())
    if (!keys.count(key)) Bad(where, "unknown key \"" + key + "\"");
  for (const std::string& key : keys)
    if (!v.Has(key)) Bad(where, "missing key \"" + key + "\"");
}

float Number(const DataValue& v, const std::string& where) {
  if (!v.IsNumber()) Bad(where, "must be a number");
  // A number such as 1e39 fits a double but not a float, so it fails here; the message prints the
  // double, which still holds what was written.
  if (!std::isfinite(v.AsFloat()))
    Bad(where, engine::Str(v.AsDouble(), " is out of range (a number as large as a float holds)"));
  return v.AsFloat();
}

bool Flag(const DataValue& v, const std::string& where) {
  if (!v.IsBool()) Bad(where, "must be true or false");
  return v.AsBool();
}

engine::Vec3 Vector(const DataValue& v, const std::string& where) {
  // The length is settled before the three items are read by index.
  if (!v.IsArray() || v.Items().size() != 3) Bad(where, "must be an array of three numbers");
  return {Number(v.Items()[0], where + "[0]"), Number(v.Items()[1], where + "[1]"),
          Number(v.Items()[2], where + "[2]")};
}

HitType HitName(const DataValue& v, const std::string& where) {
  auto type = HitTypeFromName(v.AsString());
  if (!v.IsString() || !type) Bad(where, "\"" + v.AsString() + "\" is not a hit type");
  return *type;
}

StrikeTime Window(const DataValue& v, const std::string& where) {
  Keys(v, where, {"from", "to", "swing", "hit"});
  StrikeTime w;
  // The ends may come in either order: FloatRange accepts both, and the checks in Delivery take
  // the larger one as the end.
  w.time = {Number(v["from"], where + ".from"), Number(v["to"], where + ".to")};
  auto swing = StrikeTypeFromName(v["swing"].AsString());
  if (!v["swing"].IsString() || !swing)
    Bad(where + ".swing", "must be \"Either\", \"Left\" or \"Right\"");
  w.onInputType = *swing;
  w.hitType = HitName(v["hit"], where + ".hit");
  // NONE may pass HitName as a known name, so it needs a refusal of its own, here and again for
  // the flights in Parse.
  if (w.hitType == HitType::NONE) Bad(where + ".hit", "a window must lead to a hit");
  return w;
}

// Reads one delivery and checks its times against each other. The stump fields are read before the
// windows because each window is measured against them.
Pitch Delivery(const DataValue& v, const std::string& where) {
  Keys(v, where,
       {"name", "ballOrigin", "ballVelocity", "ballForce", "hitsWicket", "hitsWicketAtTime",
        "strikeTimes"});
  Pitch p;
  if (!v["name"].IsString()) Bad(where + ".name", "must be a text");
  p.name = v["name"].AsString();
  p.ballOrigin = Vector(v["ballOrigin"], where + ".ballOrigin");
  p.ballVelocity = Vector(v["ballVelocity"], where + ".ballVelocity");
  p.ballForce = Vector(v["ballForce"], where + ".ballForce");
  p.hitsWicket = Flag(v["hitsWicket"], where + ".hitsWicket");
  p.hitsWicketAtTime = Number(v["hitsWicketAtTime"], where + ".hitsWicketAtTime");
  // This holds even when hitsWicket is false, where 0 is accepted; a delivery at the stumps gets
  // the tighter test at the end.
  if (p.hitsWicketAtTime < 0.0f)
    Bad(where + ".hitsWicketAtTime", engine::Str(p.hitsWicketAtTime, " is below 0"));
  if (!v["strikeTimes"].IsArray()) Bad(where + ".strikeTimes", "must be an array");
  int i = 0;
  for (const DataValue& w : v["strikeTimes"].Items()) {
    const std::string at = engine::Str(where, ".strikeTimes[", i++, "]");
    // Stored before it is checked, since the tests below read it through back(); a failure drops
    // the whole result anyway. With the stumps hit at 0.8, a window ending at 0.9 passes the 0.95
    // limit but fails the second test.
    p.strikeTimes.push_back(Window(w, at));
    // The runs of a hit are told after two seconds; the ball ends three after its release.
    if (std::max(p.strikeTimes.back().time.min, p.strikeTimes.back().time.max) > 0.95f)
      Bad(at, "a window must end by 0.95 s, so its runs are in before the ball ends");
    // A delivery at the stumps has broken them by then: a later hit would score for an out man.
    if (p.hitsWicket &&
        std::max(p.strikeTimes.back().time.min, p.strikeTimes.back().time.max) > p.hitsWicketAtTime)
      Bad(at, "a window of a delivery at the stumps must end before hitsWicketAtTime");
  }
  if (p.hitsWicket && (p.hitsWicketAtTime <= 0.0f || p.hitsWicketAtTime >= Pitch::kBallSeconds))
    Bad(where + ".hitsWicketAtTime", "must lie inside the ball's three seconds");
  return p;
}

}  // namespace

BallDataFile BallDataFile::Parse(const std::string& text) {
  BallDataFile out;
  engine::DataDocument doc = engine::ParseData(text);
  // A syntax fault keeps the reader's own message, and no key is looked at.
  if (!doc) {
    out.error = doc.error;
    return out;
  }
  try {
    const DataValue& root = *doc.root;
    Keys(root, "file", {"battingPoint", "deliveries", "hits"});
    out.battingPoint = Vector(root["battingPoint"], "battingPoint");
    if (!root["deliveries"].IsArray() || root["deliveries"].Items().empty())
      Bad("deliveries", "must be a non-empty array");
    int i = 0;
    for (const DataValue& d : root["deliveries"].Items())
      out.pitches.push_back(Delivery(d, engine::Str("deliveries[", i++, "]")));
    if (!root["hits"].IsArray()) Bad("hits", "must be an array");
    std::vector<bool> seen(kHitFlightCount, false);
    // Sized up front so that each flight lands at the index of its type whatever its order in the
    // file. This needs the types that have a flight to be numbered from 0 to kHitFlightCount - 1.
    out.hits.resize(kHitFlightCount);
    i = 0;
    for (const DataValue& h : root["hits"].Items()) {
      const std::string where = engine::Str("hits[", i++, "]");
      Keys(h, where, {"type", "ballVelocity", "ballForce"});
      const HitType type = HitName(h["type"], where + ".type");
      const auto index = static_cast<size_t>(type);
      // NONE has no slot among the flights, so it has to be refused before its number is used as
      // an index.
      if (type == HitType::NONE) Bad(where + ".type", "NONE has no flight");
      if (seen[index])
        Bad(where + ".type", "a second flight for " + std::string(HitTypeName(type)));
      seen[index] = true;
      Hit& hit = out.hits[index];
      hit.name = std::string(HitTypeName(type));
      hit.ballVelocity = Vector(h["ballVelocity"], where + ".ballVelocity");
      hit.ballForce = Vector(h["ballForce"], where + ".ballForce");
    }
    // Second flights were refused above and gaps are found here; together the two tests leave
    // exactly one flight for each type.
    for (int t = 0; t < kHitFlightCount; ++t)
      if (!seen[static_cast<size_t>(t)])
        Bad("hits", "no flight for " + std::string(HitTypeName(static_cast<HitType>(t))));
  } catch (const BadData& bad) {
    // Drops what was read before the fault, so that an error does not come with half-filled lists.
    out = BallDataFile{};
    out.error = bad.message;
  }
  return out;
}

// Either failure puts the path into the message, for example: data/cricket_balls.json: file:
// missing key "hits".
BallDataFile BallDataFile::Load(const std::string& relative) {
  std::string text;
  if (!engine::ReadAssetText(relative, text)) {
    BallDataFile out;
    out.error = relative + " cannot be read";
    return out;
  }
  BallDataFile out = Parse(text);
  if (!out.error.empty()) out.error = relative + ": " + out.error;
  return out;
}

}  // namespace cricket
