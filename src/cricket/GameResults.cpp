/*
 * Keeps finished games as lines of text under one preference key and turns them back into records.
 * Adding a game loads the stored list, puts the new game in front, trims the list and writes it
 * back whole, so line order is age order. A line that fails to parse is dropped on loading, and so
 * also leaves the store at the next add.
 */
#include "cricket/GameResults.h"

#include <charconv>
#include <sstream>

#include "platform/prefs/PreferenceStore.h"

namespace cricket {

namespace {

// One game a line: won, runs, wickets, target and the opponent, split by tabs. The opponent comes
// last, so a name is kept whatever it holds but the two separators, which become spaces.
std::string Encode(const GameResults::Game& g) {
  std::string name = g.opponent;
  for (char& c : name)
    if (c == '\t' || c == '\n') c = ' ';
  std::ostringstream out;
  out << (g.won ? 1 : 0) << '\t' << g.runs << '\t' << g.wickets << '\t' << g.target << '\t' << name;
  return out.str();
}

// The whole text must be a number: "12x" stops short of the end and an empty text is an error, so
// both give false.
bool ReadInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end;
}

// Fills `g` only after all four numbers have parsed and the won flag is 0 or 1, so a rejected line
// leaves it unchanged.
bool Decode(const std::string& line, GameResults::Game& g) {
  std::string_view rest(line);
  int fields[4] = {};
  for (int& field : fields) {
    const size_t tab = rest.find('\t');
    if (tab == std::string_view::npos || !ReadInt(rest.substr(0, tab), field)) return false;
    rest.remove_prefix(tab + 1);
  }
  if (fields[0] != 0 && fields[0] != 1) return false;
  g.won = fields[0] == 1;
  g.runs = fields[1];
  g.wickets = fields[2];
  g.target = fields[3];
  g.opponent = std::string(rest);
  return true;
}

}  // namespace

std::vector<GameResults::Game> GameResults::Load() {
  std::vector<Game> games;
  std::istringstream in(engine::PreferenceStore::Get().GetString(KEY));
  std::string line;
  // Skipped lines don't count towards the limit.
  while (int(games.size()) < KEPT && std::getline(in, line)) {
    Game g;
    if (Decode(line, g)) games.push_back(std::move(g));
  }
  return games;
}

void GameResults::Add(const Game& game) {
  std::vector<Game> games = Load();
  games.insert(games.begin(), game);
  if (int(games.size()) > KEPT) games.resize(size_t(KEPT));
  std::string text;
  for (const Game& g : games) text += Encode(g) + '\n';
  engine::PreferenceStore::Get().SetString(KEY, text);
}

std::string GameResults::Line(const Game& g) {
  std::ostringstream out;
  out << "v " << g.opponent << "   " << g.runs << '/' << g.wickets << ", target " << g.target
      << "   " << (g.won ? "WON" : "LOST");
  return out.str();
}

}  // namespace cricket
