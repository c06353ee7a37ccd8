// Parsing the command line (see arguments.h). Options may stand anywhere
// after the command; each is checked against the commands that take it.
#include "arguments.h"

#include <cstdio>

namespace murlo::tools {

namespace {

// Accepts digits only, so a sign, a space or an empty string fails. The bound is tested before
// each digit is added, so `result` never wraps: with max 255, "25" then "5" passes because 25 <=
// (255 - 5) / 10, while "25" then "6" fails because (255 - 6) / 10 is 24. `max` must be at least
// 9, or max - digit could itself wrap. `value` is written only on success.
bool ParseNumber(const std::string& text, std::uint64_t max, std::uint64_t& value) {
  // Twenty digits are enough for UINT64_MAX; longer text is refused even when the extra digits are
  // leading zeros.
  if (text.empty() || text.size() > 20) return false;
  std::uint64_t result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (result > (max - digit) / 10) return false;
    result = result * 10 + digit;
  }
  value = result;
  return true;
}

bool TakesRunOptions(Command command) {
  return command == Command::kAsk || command == Command::kTest;
}

// The operands each command needs: exactly `count`, or at least it when `orMore`.
struct OperandRule {
  std::size_t count;
  bool orMore;
  const char* usage;
};

// The usage text doubles as the error message when the operand count is wrong. `check` has three
// shapes, told apart by the command that --program or --compare has put in place of kCheck by the
// time this is called.
OperandRule RuleFor(Command command) {
  switch (command) {
    case Command::kCheck:
      return {2, false, "check DIR CODE"};
    case Command::kCheckProgram:
      return {1, false, "check --program DIR"};
    case Command::kCompare:
      return {4, false, "check --compare DIR1 CODE1 DIR2 CODE2"};
    case Command::kAsk:
      return {2, false, "ask DIR CODE [options]"};
    case Command::kTest:
      return {3, true, "test DIR CODE TRANSCRIPT... [options]"};
    case Command::kConvert:
      return {1, true, "convert --to-cp437|--to-utf8 FILE..."};
    case Command::kHelp:
    case Command::kVersion:
      break;
  }
  return {0, false, "--help"};
}

}  // namespace

// Leaves `clock` untouched unless the whole text is a valid date and time, so a caller may pass an
// object that already holds a value.
bool ParseClock(const std::string& text, ClockSetting& clock) {
  int year, month, day, hour, minute, second;
  char separator;
  int consumed = 0;
  // %n stores how many characters were read and does not count towards the 7 conversions.
  // Comparing it with the text's size refuses trailing characters, as in "2024-01-02 10:20:30x".
  // The %c takes any character between date and time, so the separator is checked afterwards.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &year, &month, &day, &separator,
                  &hour, &minute, &second, &consumed) != 7 ||
      static_cast<std::size_t>(consumed) != text.size() || (separator != ' ' && separator != 'T')) {
    return false;
  }
  // February has 29 here so that the leap-year test below can decide alone. The month is
  // range-checked before it indexes the table.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  // 29 February passes in 2024 (divisible by 4) and in 2000 (divisible by 400), but not in 1900 or
  // 2023.
  if (month == 2 && day == 29 && !(year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)))
    return false;
  if (hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0) return false;
  clock = ClockSetting{year, month, day, hour, minute, second};
  return true;
}

// The first argument picks the command, the loop sorts the rest into options and operands, and the
// checks that need the complete list come last. On failure `parsed` may be partly filled, so only
// `error` is meant for use then.
bool ParseArguments(const std::vector<std::string>& arguments, ToolArguments& parsed,
                    std::string& error) {
  parsed = ToolArguments{};
  if (arguments.empty()) {
    error = "no command given (try murlo-pack --help)";
    return false;
  }
  const std::string& name = arguments[0];
  // Help and version return at once, so whatever follows them is neither parsed nor checked.
  if (name == "--help" || name == "-h" || name == "help") {
    parsed.command = Command::kHelp;
    return true;
  }
  if (name == "--version") {
    parsed.command = Command::kVersion;
    return true;
  }
  if (name == "check") {
    parsed.command = Command::kCheck;
  } else if (name == "ask") {
    parsed.command = Command::kAsk;
  } else if (name == "test") {
    parsed.command = Command::kTest;
  } else if (name == "convert") {
    parsed.command = Command::kConvert;
  } else {
    error = "unknown command \"" + name + "\" (try murlo-pack --help)";
    return false;
  }

  bool directionGiven = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Steps `i` onto the option's value, so the loop does not see it again as an operand or
    // option; a value may therefore begin with "--". `argument` still refers to the option itself
    // afterwards, because it is bound to the element and not to `i`.
    auto value = [&](const char* option) -> const std::string* {
      if (i + 1 >= arguments.size()) {
        error = std::string(option) + " needs a value";
        return nullptr;
      }
      return &arguments[++i];
    };
    auto runOption = [&]() {
      if (TakesRunOptions(parsed.command)) return true;
      error = argument + " is an option of ask and test";
      return false;
    };

    // Help wins over operands still missing, since it returns before the count is checked; an
    // error in an earlier argument is reported first, though. As the value of an option, "--help"
    // is taken as that value and does not get here.
    if (argument == "--help" || argument == "-h") {
      parsed.command = Command::kHelp;
      return true;
    }
    // Only text that starts with "--" and goes on is an option. "-", "-x" and a bare "--" are
    // operands.
    if (argument.size() < 2 || argument.compare(0, 2, "--") != 0 || argument == "--") {
      parsed.operands.push_back(argument);
      continue;
    }
    if (argument == "--program" || argument == "--compare") {
      // Once either option has changed the command, it is no longer kCheck, so a second one, or
      // both together, ends in this error too.
      if (parsed.command != Command::kCheck || !parsed.operands.empty()) {
        error = argument + " comes right after check";
        return false;
      }
      parsed.command = argument == "--program" ? Command::kCheckProgram : Command::kCompare;
    } else if (argument == "--to-cp437" || argument == "--to-utf8") {
      if (parsed.command != Command::kConvert) {
        error = argument + " is an option of convert";
        return false;
      }
      // When both directions are given, the later one wins.
      parsed.toCp437 = argument == "--to-cp437";
      directionGiven = true;
    } else if (argument == "--name") {
      if (!runOption()) return false;
      // Two values are needed, so the bound is i + 2: with --name at index 3, indexes 4 and 5 must
      // exist. An empty string is stored as a given name, which differs from the option being
      // absent.
      if (i + 2 >= arguments.size()) {
        error = "--name needs a first and a last name (\"\" for none)";
        return false;
      }
      parsed.profile.firstName = arguments[++i];
      parsed.profile.lastName = arguments[++i];
    } else if (argument == "--sex") {
      if (!runOption()) return false;
      const std::string* text = value("--sex");
      if (text == nullptr) return false;
      if (*text != "M" && *text != "F" && *text != "m" && *text != "f") {
        error = "--sex takes M or F";
        return false;
      }
      // Clearing bit 0x20 turns an ASCII small letter into its capital ('m' 0x6D to 'M' 0x4D) and
      // leaves a capital as it is, so the profile holds only 'M' or 'F'.
      parsed.profile.sex = static_cast<char>((*text)[0] & ~0x20);
    } else if (argument == "--age") {
      if (!runOption()) return false;
      const std::string* text = value("--age");
      std::uint64_t age = 0;
      if (text == nullptr) return false;
      if (!ParseNumber(*text, 255, age)) {
        error = "--age takes a whole number 0-255";
        return false;
      }
      parsed.profile.age = static_cast<int>(age);
    } else if (argument == "--city" || argument == "--chatter") {
      if (!runOption()) return false;
      const std::string* text = value(argument.c_str());
      if (text == nullptr) return false;
      (argument == "--city" ? parsed.profile.city : parsed.profile.chatterName) = *text;
    } else if (argument == "--seed") {
      if (!runOption()) return false;
      const std::string* text = value("--seed");
      std::uint64_t seed = 0;
      if (text == nullptr) return false;
      if (!ParseNumber(*text, UINT64_MAX, seed)) {
        error = "--seed takes a whole number";
        return false;
      }
      // The optional keeps a given seed of 0 apart from no seed at all.
      parsed.seed = seed;
    } else if (argument == "--clock") {
      if (!runOption()) return false;
      const std::string* text = value("--clock");
      ClockSetting clock{};
      if (text == nullptr) return false;
      if (!ParseClock(*text, clock)) {
        error = "--clock takes \"YYYY-MM-DD hh:mm:ss\"";
        return false;
      }
      parsed.clock = clock;
    } else if (argument == "--explain") {
      if (parsed.command != Command::kAsk) {
        error = "--explain is an option of ask";
        return false;
      }
      parsed.explain = true;
    } else if (argument == "--cp437") {
      if (!runOption()) return false;
      parsed.cp437 = true;
    } else {
      error = "unknown option " + argument;
      return false;
    }
  }

  // toCp437 defaults to true, so it cannot show whether a direction was given; the separate flag
  // does.
  if (parsed.command == Command::kConvert && !directionGiven) {
    error = "convert needs --to-cp437 or --to-utf8";
    return false;
  }
  const OperandRule rule = RuleFor(parsed.command);
  const std::size_t given = parsed.operands.size();
  // Too few operands is an error for every command; too many only where the count is exact. `test`
  // with DIR, CODE and two transcripts gives 4 against a minimum of 3 and passes, while `ask` with
  // 3 against exactly 2 fails.
  if (given < rule.count || (!rule.orMore && given > rule.count)) {
    error = std::string("usage: murlo-pack ") + rule.usage;
    return false;
  }
  return true;
}

}  // namespace murlo::tools
