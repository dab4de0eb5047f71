/*
 * Reads the teams from a text file and holds them for the game, or an error saying what is wrong
 * with it. Parse feeds the text line by line to a Reader, where a "#" header opens a team and the
 * lines below it fill in the last team opened. A team's player count can only be checked once the
 * next header or the end of the text is reached. The first failure stops the reading, and a failed
 * load leaves no teams, only the error.
 */
#include "cricket/TeamData.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace cricket {

namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::optional<int> WholeNumber(std::string_view s) {
  const std::string t = Trim(s);
  int value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole trimmed text must be the number: "12a" stops early, and a value too big for an int
  // sets ec. A minus sign is accepted, so callers check the range themselves.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// The text after `key` on the line.
std::string After(const std::string& line, const std::string& key) {
  // The key must be on the line, as find's result is used unchecked; callers have looked for it
  // first.
  return line.substr(line.find(key) + key.size());
}

std::optional<engine::Color> ParseColour(const std::string& text) {
  int rgb[3];
  std::stringstream parts(text);
  std::string part;
  int n = 0;
  while (std::getline(parts, part, ',')) {
    auto v = WholeNumber(part);
    // Testing n before the write keeps a fourth number from running past the array. An empty part,
    // as in "1,,3", fails as no number.
    if (n == 3 || !v || *v < 0 || *v > 255) return std::nullopt;
    rgb[n++] = *v;
  }
  if (n != 3) return std::nullopt;
  return engine::Color(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// What the batting card and the score panels have room for.
constexpr std::size_t kMaxName = 32;
constexpr std::size_t kMaxShortName = 4;

// The state of one parse. It refers to the caller's needs, so it must not outlive them. Each step
// returns false once Fail has set the error, which lets the callers simply pass the result up.
struct Reader {
  const TeamData::Needs& needs;
  TeamData::Result result;
  int line = 0;
  int teamLine = 0;  // where the current team began

  bool Fail(int at, const std::string& what) {
    result.error = engine::Str("team file line ", at, ": ", what);
    return false;
  }

  // A team is complete when the next one begins or the file ends.
  bool CloseTeam() {
    // The first header has no team before it to check.
    if (result.teams.empty()) return true;
    const Team& t = result.teams.back();
    const int n = static_cast<int>(t.players.size());
    if (n < needs.minPlayers)
      return Fail(teamLine, engine::Str("team \"", t.name, "\" has ", n,
                                        " player(s); it needs at least ", needs.minPlayers));
    if (n > needs.maxPlayers)
      return Fail(teamLine,
                  engine::Str("team \"", t.name, "\" has ", n, " players; the batting card has ",
                              needs.maxPlayers, " rows"));
    return true;
  }

  bool Header(const std::string& text) {
    if (!CloseTeam()) return false;
    Team team;
    const auto slash = text.find('/');
    if (slash != std::string::npos) {
      team.name = text.substr(0, slash);
      team.shortName = text.substr(slash + 1);
      if (team.name.empty() || team.shortName.empty())
        return Fail(line, "a team header \"#name/short\" needs both a name and a short name");
    } else {
      team.name = text;
      if (team.name.size() < 3)
        return Fail(line, "the team name \"" + team.name +
                              "\" is too short for a short name (three characters at least, or "
                              "give one after \"/\")");
      // Without a slash the short name comes from the name: "Lions" gives "LIO".
      team.shortName = Upper(team.name.substr(0, 3));
    }
    if (team.name.size() > kMaxName)
      return Fail(line, engine::Str("the team name is ", team.name.size(),
                                    " characters long; the batting card shows ", kMaxName,
                                    " at most"));
    if (team.shortName.size() > kMaxShortName)
      return Fail(line, engine::Str("the short name \"", team.shortName, "\" is longer than ",
                                    kMaxShortName, " characters"));
    // These stand unless the team's own lines replace them.
    team.skill = 100;
    team.skin = engine::Color::White();
    result.teams.push_back(std::move(team));
    // Moved on only now, because CloseTeam above reports the previous team at the line of its own
    // header.
    teamLine = line;
    return true;
  }

  bool Colour(const std::string& text, const std::string& key, engine::Color& into) {
    auto c = ParseColour(After(text, key));
    if (!c)
      return Fail(line, "\"" + key +
                            "\" needs three whole numbers 0-255 separated by commas, not \"" +
                            Trim(After(text, key)) + "\"");
    into = *c;
    return true;
  }

  bool Line(std::string text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();  // a file saved with CR LF
    if (text.empty()) return true;
    if (text[0] == '#') return Header(text.substr(1));
    if (result.teams.empty()) return true;  // before the first team
    Team& team = result.teams.back();
    // Keys are looked for anywhere in the line and before the dot test, so a line holding a key is
    // never taken for a player.
    if (text.find("Skill-") != std::string::npos) {
      auto skill = WholeNumber(After(text, "Skill-"));
      if (!skill)
        return Fail(line,
                    "\"Skill-\" needs a whole number, not \"" + Trim(After(text, "Skill-")) + "\"");
      // A team of skill 0 could never come through its pool, and the draw would never end.
      if (*skill < 1 || *skill > 100)
        return Fail(line, engine::Str("skill ", *skill, " is outside 1-100"));
      team.skill = *skill;
      return true;
    }
    if (text.find("Sleeve-") != std::string::npos) return Colour(text, "Sleeve-", team.sleeve);
    if (text.find("Skin-") != std::string::npos) return Colour(text, "Skin-", team.skin);
    if (text.find("Jersey-") != std::string::npos) {
      if (!Colour(text, "Jersey-", team.jersey)) return false;
      // Parsed colours have alpha 1, so alpha 0 means no sleeve line has come yet. A sleeve given
      // before the jersey is kept, and one given after it overwrites this copy.
      if (team.sleeve.a == 0.0f) team.sleeve = team.jersey;
      return true;
    }
    if (const auto dot = text.find('.'); dot != std::string::npos) {
      // Keeps the one character before the first dot as the initial and drops what precedes it: "4
      // B.Hill" becomes "B.Hill".
      std::string name = text.substr(dot == 0 ? 0 : dot - 1);
      if (name.size() > kMaxName)
        return Fail(line, engine::Str("the player name is ", name.size(),
                                      " characters long; the batting card shows ", kMaxName,
                                      " at most"));
      team.players.push_back({std::move(name), false});
      return true;
    }
    // A line with neither key nor dot is skipped without an error.
    return true;
  }
};

}  // namespace

TeamData::Result TeamData::Parse(const std::string& text, const Needs& needs) {
  Reader reader{needs, {}};
  std::stringstream lines(text);
  std::string line;
  bool good = true;
  while (good && std::getline(lines, line, '\n')) {
    ++reader.line;
    good = reader.Line(line);
  }
  // No header follows the last team, so it is checked here.
  good = good && reader.CloseTeam();
  const int count = static_cast<int>(reader.result.teams.size());
  if (good && count != needs.teams)
    reader.Fail(reader.line, engine::Str("the file holds ", count, " team(s); the game needs ",
                                         needs.teams, " (two pools of ", needs.teams / 2, ")"));
  if (!reader.result.ok()) reader.result.teams.clear();
  // A member is not moved from on return by itself; without the move the teams would be copied.
  return std::move(reader.result);
}

void TeamData::OnCreate() {
  // Set before the reading, so the object can be found, with its error, even when the load fails.
  single = this;
  std::string text;
  if (!engine::ReadAssetText(readFrom, text)) {
    error = "the team file " + readFrom + " cannot be read";
  } else {
    Result result = Parse(text, needs);
    teams = std::move(result.teams);
    error = std::move(result.error);
  }
  if (!error.empty()) {
    teams.clear();
    engine::Log::Error("Cricket: " + error);
  }
}

void TeamData::OnDestroy() {
  // Another instance may have taken over since; its registration must stay.
  if (single == this) single = nullptr;
}

}  // namespace cricket
