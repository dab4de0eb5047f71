/*
 * Turns the words after the program's name into an engine::LaunchOptions, or into a message to
 * print instead of running. One table of flags drives the whole process: Declare registers each
 * entry with CLI11, the entry's callback checks the text and writes the option, and
 * ExplainMismatch looks the same entries up to word a complaint. A refused value travels as a
 * thrown BadValue from the callback, through CLI11's parse, to ParseCommandLine, which turns it
 * into an Error result. Rules that join several flags run last, once every callback has written
 * its option.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <functional>

#include "players/AiLevel.h"
#include "scenes/SceneList.h"
#include "platform/net/RelayProtocol.h"
#include "platform/store/SandboxStore.h"

namespace app {
namespace {

// A value the flag's own check turned down; carries the whole message the player sees.
struct BadValue {
  // Already starts with "baize: ", because Require puts it there; Fail adds the hint about --help.
  std::string message;
};

// Reads a flag's value into the options, or says what was wrong with it.
using Apply = std::function<void(const std::string& value, engine::LaunchOptions& o)>;

// One row of the table. Adding a flag means adding a row, since parsing, help and mismatch
// messages all read from here.
struct Flag {
  // Spelled exactly as typed, dashes included, because ExplainMismatch compares it with the raw
  // argument.
  std::string name;
  // Otherwise the placeholder shown in the help and in "needs a value" messages. Whether it is
  // empty also decides how Declare registers the flag.
  std::string value;  // empty for a switch
  std::string help;
  // Gets an empty string for a switch, and leaves by throwing BadValue when the value is refused.
  Apply apply;
};

// The whole text must be one finite number, so "2.5" passes and "2.5s" does not.
bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // For empty text strtod stops where it began, which is also the end, so emptiness needs its own
  // test. isfinite turns down "inf" and "nan", which strtod reads happily, and "1e999", which
  // overflows to infinity.
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Reading into an unsigned type with from_chars refuses a sign, "-1" and "+5" alike. A number past
// 64 bits, such as 18446744073709551616, comes back as an error instead of wrapping round.
bool ParseSeed(const std::string& s, std::uint64_t& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

// Port 0 is refused along with anything above 65535, and so are trailing characters, as in "80a".
bool ParsePort(const std::string& s, int& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size() && out >= 1 &&
         out <= 65535;
}

// Splits at the first 'x': "1280x720" gives "1280" and "720". A second 'x' stays in the height, so
// "1280x720x2" fails because the number ends before the text does. The accepted range is 160x120
// to 16384x16384. w and h may already be overwritten when the answer is false.
bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  std::string a = s.substr(0, x), b = s.substr(x + 1);
  auto r1 = std::from_chars(a.data(), a.data() + a.size(), w);
  auto r2 = std::from_chars(b.data(), b.data() + b.size(), h);
  return r1.ec == std::errc() && r1.ptr == a.data() + a.size() && r2.ec == std::errc() &&
         r2.ptr == b.data() + b.size() && w >= 160 && h >= 120 && w <= 16384 && h <= 16384;
}

// Dotted IPv4 text: four numbers 0 to 255.
bool ParseIpv4(const std::string& s) {
  int parts = 0;
  std::size_t i = 0;
  // The <= matters for a trailing dot. In "1.2.3.4." i reaches 8, the text's length, and one more
  // round finds an empty part and refuses it; with < the loop would end with four good parts.
  while (i <= s.size()) {
    std::size_t dot = s.find('.', i);
    // The last part has no dot after it, so it runs to the end; i then becomes size + 1 and the
    // loop stops.
    if (dot == std::string::npos) dot = s.size();
    std::string part = s.substr(i, dot - i);
    int v = -1;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // The length test refuses padded parts such as "0001", whose value alone would pass.
    if (part.empty() || part.size() > 3 || ec != std::errc() || ptr != part.data() + part.size() ||
        v > 255)
      return false;
    ++parts;
    i = dot + 1;
  }
  // Each part was good by now, but "10.0.1" has three and is refused.
  return parts == 4;
}

// Throws instead of returning, so a flag's callback stops before it stores the value. The caller
// builds the message whether or not the check holds.
void Require(bool ok, std::string message) {
  if (!ok) throw BadValue{"baize: " + std::move(message)};
}

// The scenes a player can start in: those the build has a screen for.
std::string StartableScenes() {
  std::string names;
  // The comma goes in only when a name is already there, so skipping an unbuilt scene leaves no
  // stray separator: A, an unbuilt B and C give "A, C".
  for (const auto& s : scenes::SceneList())
    if (s.build) names += (names.empty() ? "" : ", ") + s.name;
  return names;
}

// Tells three mistakes apart: no name, a listed scene without a build function, and a name not in
// the list. Names must match exactly, including case.
void CheckScene(const std::string& name) {
  // Runtime takes an empty scene option to mean the first scene in the list, so an empty name
  // would pass for no flag at all.
  Require(!name.empty(), "--scene needs a scene name");
  for (const auto& s : scenes::SceneList()) {
    if (s.name != name) continue;
    Require(s.build != nullptr,
            "scene '" + name + "' is not built yet; scenes: " + StartableScenes());
    return;
  }
  // Reached only when no listed scene had the name, so this call always throws.
  Require(false, "unknown scene '" + name + "'; scenes: " + StartableScenes());
}

// Every flag the game takes: its value, help text and check, in the order --help lists them.
const std::vector<Flag>& Flags() {
  using O = engine::LaunchOptions;
  // Static, so it is built once and its entries stay put; the callbacks made in Declare hold
  // references to them.
  static const std::vector<Flag> flags = {
      {"--headless", "", "no window and no sound device; fixed 1/60 s frames as fast as possible",
       [](const std::string&, O& o) { o.headless = true; }},
      {"--scene", "NAME", "start in scene NAME (the services are made as at launch)",
       [](const std::string& v, O& o) {
         CheckScene(v);
         o.scene = v;
       }},
      {"--autoplay", "",
       "the computer plays: both sides of a local match; in the cricket game it picks, skips and "
       "bats (its swing timing drawn from the seed)",
       [](const std::string&, O& o) { o.autoplay = true; }},
      {"--ai-level", "NAME",
       "the computer opponent's level: beginner, club or pro (default: the level chosen on the "
       "menu)",
       [](const std::string& v, O& o) {
         // The parsed level is used only as a check; the option keeps the text.
         Require(ParseAiLevel(v).has_value(),
                 "--ai-level needs a level (" + AiLevelNames() + "), not '" + v + "'");
         o.aiLevel = v;
       }},
      {"--autoplay-level", "NAME",
       "with --autoplay: the level of the side that stands in for this device's player "
       "(default: the same as --ai-level)",
       [](const std::string& v, O& o) {
         Require(ParseAiLevel(v).has_value(),
                 "--autoplay-level needs a level (" + AiLevelNames() + "), not '" + v + "'");
         o.autoplayLevel = v;
       }},
      {"--seed", "N",
       "seed of the random source (a whole number >= 0); the same seed replays a match",
       [](const std::string& v, O& o) {
         Require(ParseSeed(v, o.seed), "--seed needs a whole number >= 0, not '" + v + "'");
         // 0 is a valid seed, so the number alone cannot show that one was given. Without this
         // mark Runtime seeds from the random device.
         o.seedGiven = true;
       }},
      {"--assets", "DIR",
       "the folder of the game's pictures and data (default: the installed one, found from "
       "where the program is, or the source tree's assets/; also $BAIZE_ASSETS)",
       [](const std::string& v, O& o) {
         Require(!v.empty(), "--assets needs a folder");
         o.assetsDir = v;
       }},
      {"--data-dir", "DIR", "folder of the preference store (default $XDG_DATA_HOME/baize)",
       [](const std::string& v, O& o) {
         // An empty dataDir makes Runtime use the default folder, so an empty value would be
         // silently taken for that.
         Require(!v.empty(), "--data-dir needs a folder");
         o.dataDir = v;
       }},
      {"--max-seconds", "S", "stop after S seconds of game clock and exit with status 3",
       [](const std::string& v, O& o) {
         // The number is written to the option before its range is tested; a refusal still ends
         // the parse with an error.
         Require(ParseDouble(v, o.maxSeconds) && o.maxSeconds > 0,
                 "--max-seconds needs a number of seconds > 0, not '" + v + "'");
       }},
      {"--log-events", "",
       "print one line per scene loaded, toast and pop-up shown, the final ball positions' "
       "digest of a headless autoplay match, and per cricket innings, ball, result and "
       "tournament won",
       [](const std::string&, O& o) { o.logEvents = true; }},
      {"--screenshot", "FILE", "save the window as PNG after --screenshot-after seconds, then exit",
       [](const std::string& v, O& o) {
         Require(!v.empty(), "--screenshot needs a file name");
         o.screenshot = v;
       }},
      {"--screenshot-after", "S", "seconds of game time before the screenshot (default 1)",
       [](const std::string& v, O& o) {
         // Unlike --max-seconds, 0 is allowed here.
         Require(ParseDouble(v, o.screenshotAfter) && o.screenshotAfter >= 0,
                 "--screenshot-after needs a number of seconds >= 0, not '" + v + "'");
       }},
      {"--screenshot-report", "FILE",
       "with --screenshot: write where the showcase's balls and cloth are on the picture to FILE",
       [](const std::string& v, O& o) {
         Require(!v.empty(), "--screenshot-report needs a file name");
         o.screenshotReport = v;
       }},
      {"--store-answer", "WHICH",
       "the desktop store's answer to a purchase: ask (a confirmation in the window, the "
       "default), approve, decline or fail",
       [](const std::string& v, O& o) {
         // Only receives the result of the check. The text is what is stored, and Runtime parses
         // it again when it makes the store.
         engine::SandboxStore::Answer answer;
         Require(engine::SandboxStore::ParseAnswer(v, answer),
                 "--store-answer needs ask, approve, decline or fail, not '" + v + "'");
         o.storeAnswer = v;
       }},
      {"--size", "WxH", "window size in pixels (default 1280x720)",
       [](const std::string& v, O& o) {
         Require(ParseSize(v, o.windowWidth, o.windowHeight),
                 "--size needs WIDTHxHEIGHT such as 1280x720, not '" + v + "'");
       }},
      {"--broadcast-address", "ADDR", "where LAN games are announced (default 255.255.255.255)",
       [](const std::string& v, O& o) {
         Require(ParseIpv4(v),
                 "--broadcast-address needs an IPv4 address such as "
                 "192.168.1.255, not '" +
                     v + "'");
         o.broadcastAddress = v;
       }},
      {"--broadcast-port", "N",
       "the port LAN games are announced to and heard on (default 47777; every device of a "
       "network must use the same)",
       [](const std::string& v, O& o) {
         Require(ParsePort(v, o.broadcastPort),
                 "--broadcast-port needs a port number from 1 to 65535, not '" + v + "'");
       }},
      {"--online", "",
       "go straight to an online match once launched, as the main menu's PLAY ONLINE: open "
       "matches are listed through the relay and the last one joined, or a new one created",
       [](const std::string&, O& o) { o.online = true; }},
      {"--relay", "HOST:PORT",
       "the match-making and relay server of online matches (default: relayAddress in "
       "assets/data/network.json)",
       [](const std::string& v, O& o) {
         Require(engine::relay::ParseHostPort(v).has_value(),
                 "--relay needs HOST:PORT such as 127.0.0.1:7780, not '" + v + "'");
         o.relayAddress = v;
       }},
      {"--internet-check", "URL",
       "what an online match whose opponent left asks to tell whether this device is online "
       "(default: internetCheckUrl in assets/data/network.json)",
       [](const std::string& v, O& o) {
         // rfind from position 0 can match only at the very start, so this is a "starts with"
         // test; it is case-sensitive.
         Require(v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0,
                 "--internet-check needs an http:// or https:// address, not '" + v + "'");
         o.internetCheckUrl = v;
       }},
      {"--lan", "ROLE",
       "a LAN match: host hosts one, join joins one (with --scene Game_Net at once, at "
       "--connect and --port; through the lobby with --scene Lobby_LAN); with --autoplay the "
       "computer plays this device's turns",
       [](const std::string& v, O& o) {
         Require(v == "host" || v == "join", "--lan needs host or join, not '" + v + "'");
         o.lan = v;
       }},
      {"--connect", "ADDR", "the host a direct --lan join connects to (default 127.0.0.1)",
       [](const std::string& v, O& o) {
         Require(ParseIpv4(v), "--connect needs an IPv4 address such as 127.0.0.1, not '" + v +
                                   "'");
         o.connectAddress = v;
       }},
      {"--port", "N", "the game port a LAN game is hosted on and joined at (default 7777)",
       [](const std::string& v, O& o) {
         // Read into a local first, so a refused value leaves o.port as it was.
         int port = 0;
         auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
         Require(!v.empty() && ec == std::errc() && ptr == v.data() + v.size() && port >= 1 &&
                     port <= 65535,
                 "--port needs a port number from 1 to 65535, not '" + v + "'");
         o.port = port;
       }},
  };
  return flags;
}

// Checks that need more than one flag.
void CheckTogether(const engine::LaunchOptions& o) {
  // These rules wait until the whole line is read because the flags may come in any order, and a
  // callback sees only what was written before it.
  Require(o.screenshot.empty() || !o.headless,
          "--screenshot needs the window; it cannot be used with --headless");
  Require(o.screenshotReport.empty() || !o.screenshot.empty(),
          "--screenshot-report goes with --screenshot");
}

constexpr const char* kAbout =
    "Baize: 8-ball pool against the computer, pass-and-play on one device or between two devices\n"
    "on the local network or online (through baize-relay), the shop and its coin store (a desktop\n"
    "sandbox store, no real money), and the cricket batting game.";

constexpr const char* kExitStatus =
    "Exit status: 0 normally, 2 for a bad command line or no assets folder, 3 when --max-seconds\n"
    "ran out, 4 when the screenshot could not be written.";

// Both HelpText and ParseCommandLine set up their parser here, so they describe the same flags.
// The callbacks keep a reference to o, which must outlive any parse with cli.
void Declare(CLI::App& cli, engine::LaunchOptions& o) {
  cli.set_help_flag("-h,--help", "show this help and exit");
  cli.set_version_flag("--version", std::string("baize ") + BAIZE_VERSION,
                       "show the version and exit");
  cli.allow_extras();  // reported in our own words below
  cli.footer(kExitStatus);
  cli.get_formatter()->column_width(26);
  for (const Flag& f : Flags()) {
    // A switch refuses an override such as --headless=no. An option given twice keeps its last
    // value: "--seed 1 --seed 2" runs the callback with 2.
    if (f.value.empty()) {
      cli.add_flag_callback(
             f.name, [&f, &o] { f.apply("", o); }, f.help)
          ->disable_flag_override();
    } else {
      cli.add_option_function<std::string>(
             f.name, [&f, &o](const std::string& v) { f.apply(v, o); }, f.help)
          ->type_name(f.value)
          ->take_last();
    }
  }
}

// CLI11 found the shape of the line wrong; say which flag in the words the game always used.
std::string ExplainMismatch(const std::vector<std::string>& args) {
  // Goes through the arguments in the order typed and reports the first misuse it recognises. With
  // "--seed" as the last word, the answer is "option --seed needs a value N".
  for (size_t i = 0; i < args.size(); ++i) {
    // Without '=' find gives npos and substr keeps the whole word, so the name is shorter than the
    // argument exactly when a value is attached.
    std::string name = args[i].substr(0, args[i].find('='));
    for (const Flag& f : Flags()) {
      if (f.name != name) continue;
      bool inlineValue = name.size() < args[i].size();
      if (f.value.empty() && inlineValue) return "option " + name + " takes no value";
      // Only a word starting with two dashes counts as a flag, so "-5" is taken as a value.
      bool nextIsFlag = i + 1 < args.size() && args[i + 1].rfind("--", 0) == 0;
      if (!f.value.empty() && !inlineValue && (i + 1 == args.size() || nextIsFlag))
        return "option " + name + " needs a value " + f.value;
    }
  }
  return "bad command line";
}

ParseResult Fail(const std::string& message) {
  return {ParseOutcome::Error, message + "\n(see baize --help)"};
}

}  // namespace

std::string HelpText() {
  // Declare needs options to bind to; nothing is parsed, so they are never written.
  engine::LaunchOptions unused;
  CLI::App cli(kAbout, "baize");
  Declare(cli, unused);
  return cli.help();
}

// Callbacks write straight into o, so after an Error it can hold part of the line; its contents
// are meant for use only when the outcome is Run.
ParseResult ParseCommandLine(const std::vector<std::string>& args, engine::LaunchOptions& o) {
  CLI::App cli(kAbout, "baize");
  Declare(cli, o);
  // The original order is kept in args, which ExplainMismatch needs to look at the word after a
  // flag.
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 pops from the back
  // CLI11's help and version signals are themselves kinds of ParseError, so they must be caught
  // before it, or --help would be reported as a bad command line. BadValue is unrelated to them
  // and has its own handler.
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return {ParseOutcome::Help, cli.help()};
  } catch (const CLI::CallForVersion& version) {
    // what() carries the text given to set_version_flag. Help is the outcome here too, since both
    // are printed and end the run normally.
    return {ParseOutcome::Help, std::string(version.what()) + "\n"};
  } catch (const CLI::ParseError&) {
    return Fail("baize: " + ExplainMismatch(args));
  } catch (const BadValue& bad) {
    return Fail(bad.message);
  }
  // Checked after the callbacks have run, so in "--port 0 --foo" the bad port is reported, not the
  // unknown option. Only the first leftover word is named.
  if (!cli.remaining().empty()) return Fail("baize: unknown option '" + cli.remaining()[0] + "'");
  try {
    CheckTogether(o);
  } catch (const BadValue& bad) {
    return Fail(bad.message);
  }
  // The defaults of ParseResult: outcome Run and no message.
  return {};
}

}  // namespace app
