// Reads the event log of one headless autoplay match and checks that it tells a legal match:
// two players, one of them the computer; a foul always hands the ball to the other player, who
// then has the turn; groups are announced once, for the shooter; the match ends with one winner
// and its pop-up; a match the shooter did not win by potting the 8-ball says why the shooter lost
// before the result (its message is on the strip before the pop-up shows), and the pop-up names
// it. Messages are printed as the toast strip shows them, one after another, so the result's own
// "wins!" may come after the pop-up. Each shot that came to rest has its line ("shot: NAME |
// potted N | clean" or "| foul"), for one of the two players, and the shots called fouls are as
// many as the rules' foul messages other than running out of time. Prints what is wrong and
// exits 1.
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::optional<std::string> NameBefore(const std::string& s, const std::string& tail) {
  if (!EndsWith(s, tail) || s.size() == tail.size()) return std::nullopt;
  return s.substr(0, s.size() - tail.size());
}

class Checker {
 public:
  void Line(const std::string& line, int number) {
    at = number;
    if (balls) return Fail("a line after the final ball positions: " + line);
    if (line.rfind("scene: ", 0) == 0) return;
    if (line.rfind("toast: ", 0) == 0) return Toast(line.substr(7));
    if (line.rfind("popup: ", 0) == 0) return Popup(line.substr(7));
    if (line.rfind("balls: ", 0) == 0) return Balls(line.substr(7));
    if (line.rfind("shot: ", 0) == 0) return Shot(line.substr(6));
    Fail("an unexpected line: " + line);
  }

  bool Finish() {
    if (!popup) Fail("the match ended without its pop-up");
    if (!balls) Fail("the match ended without the digest of the final ball positions");
    if (!winner) Fail("the match ended without a winner");
    if (popup && winner) {
      const std::string reason = lossReason ? *lossReason + "\\n" : "";
      const std::string expected =
          *winner + " wins! | " + reason + *winner + " has won this match.\\n\\nWant a re-match?";
      if (*popup != expected) Fail("the pop-up reads \"" + *popup + "\", not \"" + expected + "\"");
    }
    if (names.size() != 2 || !names.count("BOT"))
      Fail("the players are not the profile's stand-in and BOT");
    for (const std::string& name : shooters)
      if (!names.count(name)) Fail("a shot by " + name + ", who is not one of the players");
    if (shotFouls != foulMessages)
      Fail(std::to_string(shotFouls) + " shots called fouls, but " +
           std::to_string(foulMessages) + " foul messages");
    for (const std::string& e : errors) std::cerr << e << "\n";
    return errors.empty();
  }

 private:
  void Toast(const std::string& text) {
    if (auto name = NameBefore(text, "'s turn.")) return Turn(*name);
    if (auto name = NameBefore(text, " has the ball in hand.")) return BallInHand(*name);
    if (auto name = NameBefore(text, " wins!")) return Win(*name);
    for (const char* tail : {" potted the 8-ball too early.", " potted the 8-ball on a foul."})
      if (auto name = NameBefore(text, tail)) return Loss(*name, text);
    if (auto name = NameBefore(text, " takes SOLIDS.")) return Groups(*name);
    if (auto name = NameBefore(text, " takes STRIPES.")) return Groups(*name);
    for (const char* tail :
         {" potted the cue ball.", " made an illegal break.", " ran out of time."})
      if (auto name = NameBefore(text, tail)) {
        if (!EndsWith(text, " ran out of time.")) ++foulMessages;
        return Foul(*name);
      }
    if (auto at = text.find(" failed to hit "); at != std::string::npos) {
      ++foulMessages;
      return Foul(text.substr(0, at));
    }
    if (text == "Cue ball did not strike another ball." ||
        text == "No ball hit the rails after initial contact.") {
      ++foulMessages;
      return Foul(shooter);
    }
    Fail("an unknown message: " + text);
  }

  void Turn(const std::string& name) {
    if (winner) return Fail("a turn after the winner: " + name);
    if (fouler && !handedTo)
      return Fail(name + "'s turn came after a foul without the ball in hand");
    if (handedTo && name != *handedTo)
      return Fail(name + "'s turn, but " + *handedTo + " has the ball in hand");
    names.insert(name);
    shooter = name;
    fouler.reset();
    handedTo.reset();
  }

  void Foul(const std::string& name) {
    if (name != shooter) return Fail("a foul by " + name + " while " + shooter + " shoots");
    if (fouler) return Fail("two foul messages for one shot");
    fouler = name;
  }

  void BallInHand(const std::string& name) {
    if (!fouler) return Fail(name + " has the ball in hand without a foul");
    if (name == *fouler) return Fail(name + " fouled and has the ball in hand");
    handedTo = name;
  }

  void Groups(const std::string& name) {
    if (groupsSet) return Fail("groups announced again, for " + name);
    if (name != shooter) return Fail("groups for " + name + " while " + shooter + " shoots");
    groupsSet = true;
  }

  void Loss(const std::string& name, const std::string& text) {
    if (name != shooter) return Fail(name + " lost while " + shooter + " shoots");
    if (lossReason) return Fail("a second reason for the loss");
    if (popup) return Fail("the reason \"" + text + "\" came after the pop-up");
    if (EndsWith(text, "on a foul.") != fouler.has_value())
      return Fail("\"" + text + "\" " + (fouler ? "after no foul" : "without a foul message"));
    lossReason = text;
  }

  void Win(const std::string& name) {
    if (winner) return Fail("a second winner: " + name);
    // Only a shooter who pots the 8-ball wins without a word; the other side's win is explained.
    if (name == shooter && lossReason) return Fail(name + " won on the shot they lost");
    if (name != shooter && !lossReason)
      return Fail(name + " wins, but nothing said why " + shooter + " lost");
    // The breaker who sinks the 8-ball early loses to a player who never had a turn.
    if (!names.count(name) && names.size() == 1 && name != shooter) names.insert(name);
    if (!names.count(name)) return Fail("the winner " + name + " is not one of the two players");
    winner = name;
  }

  // The last line: a digest of where the balls came to rest, 16 hex digits.
  void Balls(const std::string& digest) {
    balls = digest;
    if (digest.size() != 16 || digest.find_first_not_of("0123456789abcdef") != std::string::npos)
      Fail("the ball digest \"" + digest + "\" is not 16 hex digits");
    if (!popup) Fail("the ball digest came before the result");
  }

  // "NAME | potted N | clean" or "... | foul", N from 0 to 15.
  void Shot(const std::string& text) {
    const std::string potted = " | potted ";
    const auto at = text.find(potted);
    const auto verdict = text.rfind(" | ");
    if (at == std::string::npos || verdict == std::string::npos || verdict <= at)
      return Fail("a shot line that does not read NAME | potted N | clean or foul: " + text);
    const std::string count = text.substr(at + potted.size(), verdict - at - potted.size());
    const std::string how = text.substr(verdict + 3);
    if (count.empty() || count.size() > 2 || count.find_first_not_of("0123456789") !=
        std::string::npos || std::stoi(count) > 15)
      return Fail("a shot that potted \"" + count + "\" balls");
    if (how != "clean" && how != "foul") return Fail("a shot neither clean nor foul: " + how);
    if (how == "foul") ++shotFouls;
    shooters.insert(text.substr(0, at));
  }

  void Popup(const std::string& text) {
    if (popup) return Fail("a second pop-up");
    popup = text;
  }

  void Fail(const std::string& what) {
    errors.push_back("line " + std::to_string(at) + ": " + what);
  }

  int at = 0;
  std::set<std::string> names;
  std::string shooter;
  std::optional<std::string> fouler;
  std::optional<std::string> handedTo;
  std::optional<std::string> winner;
  std::optional<std::string> lossReason;
  bool groupsSet = false;
  std::optional<std::string> popup;
  std::optional<std::string> balls;
  std::vector<std::string> errors;
  std::set<std::string> shooters;
  int shotFouls = 0;
  int foulMessages = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: autoplay_check LOG\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  Checker checker;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) checker.Line(line, n);
  return checker.Finish() ? 0 : 1;
}
