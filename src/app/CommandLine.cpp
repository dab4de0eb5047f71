#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace app {
namespace {

struct Flag {
  std::string name;
  std::string value;  // empty for a switch
  std::string help;
};

const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = {
      {"--help", "", "show this help and exit"},
      {"--headless", "", "no window and no sound device; fixed 1/60 s frames as fast as possible"},
      {"--scene", "NAME", "start in scene NAME (the services are made as at launch)"},
      {"--autoplay", "", "in a local match the computer plays both sides"},
      {"--seed", "N",
       "seed of the random source (a whole number >= 0); the same seed replays a match"},
      {"--data-dir", "DIR", "folder of the preference store (default $XDG_DATA_HOME/baize)"},
      {"--max-seconds", "S", "stop after S seconds of game clock and exit with status 3"},
      {"--log-events", "", "print one line per scene loaded, toast and pop-up shown"},
      {"--screenshot", "FILE",
       "save the window as PNG after --screenshot-after seconds, then exit"},
      {"--screenshot-after", "S", "seconds of game time before the screenshot (default 1)"},
      {"--size", "WxH", "window size in pixels (default 1280x720)"},
  };
  return flags;
}

bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

bool ParseSeed(const std::string& s, std::uint64_t& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  std::string a = s.substr(0, x), b = s.substr(x + 1);
  auto r1 = std::from_chars(a.data(), a.data() + a.size(), w);
  auto r2 = std::from_chars(b.data(), b.data() + b.size(), h);
  return r1.ec == std::errc() && r1.ptr == a.data() + a.size() && r2.ec == std::errc() &&
         r2.ptr == b.data() + b.size() && w >= 160 && h >= 120 && w <= 16384 && h <= 16384;
}

ParseResult Fail(std::string message) {
  return {ParseOutcome::Error, message + "\n(see baize --help)"};
}

}  // namespace

std::string HelpText() {
  std::string out =
      "Usage: baize [options]\n\nBaize: 8-ball pool (and a cricket batting game).\n\nOptions:\n";
  for (const Flag& f : Flags()) {
    std::string left = "  " + f.name + (f.value.empty() ? "" : " " + f.value);
    if (left.size() < 26) left.resize(26, ' ');
    out += left + f.help + "\n";
  }
  out += "\nExit status: 0 normally, 2 for a bad command line, 3 when --max-seconds ran out.\n";
  return out;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, engine::LaunchOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const Flag* flag = nullptr;
    for (const Flag& f : Flags())
      if (f.name == name) flag = &f;
    if (!flag) return Fail("baize: unknown option '" + args[i] + "'");
    if (flag->value.empty()) {
      if (inlineValue) return Fail("baize: option " + name + " takes no value");
    } else if (!inlineValue) {
      if (i + 1 >= args.size())
        return Fail("baize: option " + name + " needs a value " + flag->value);
      value = args[++i];
    }

    if (name == "--help") return {ParseOutcome::Help, HelpText()};
    if (name == "--headless")
      o.headless = true;
    else if (name == "--autoplay")
      o.autoplay = true;
    else if (name == "--log-events")
      o.logEvents = true;
    else if (name == "--scene") {
      if (value.empty()) return Fail("baize: --scene needs a scene name");
      o.scene = value;
    } else if (name == "--seed") {
      if (!ParseSeed(value, o.seed))
        return Fail("baize: --seed needs a whole number >= 0, not '" + value + "'");
      o.seedGiven = true;
    } else if (name == "--data-dir") {
      if (value.empty()) return Fail("baize: --data-dir needs a folder");
      o.dataDir = value;
    } else if (name == "--max-seconds") {
      if (!ParseDouble(value, o.maxSeconds) || o.maxSeconds <= 0)
        return Fail("baize: --max-seconds needs a number of seconds > 0, not '" + value + "'");
    } else if (name == "--screenshot") {
      if (value.empty()) return Fail("baize: --screenshot needs a file name");
      o.screenshot = value;
    } else if (name == "--screenshot-after") {
      if (!ParseDouble(value, o.screenshotAfter) || o.screenshotAfter < 0)
        return Fail("baize: --screenshot-after needs a number of seconds >= 0, not '" + value +
                    "'");
    } else if (name == "--size") {
      if (!ParseSize(value, o.windowWidth, o.windowHeight))
        return Fail("baize: --size needs WIDTHxHEIGHT such as 1280x720, not '" + value + "'");
    }
  }
  return {};
}

}  // namespace app
