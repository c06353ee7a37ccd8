// The command line of murlo-pack: a command, its operands, and the options
// that ask and test share (the profile, the seed, the clock, the encoding).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace murlo::tools {

enum class Command { kHelp, kVersion, kCheck, kCheckProgram, kCompare, kAsk, kTest, kConvert };

// A wall-clock time given with --clock.
struct ClockSetting {
  int year, month, day, hour, minute, second;
};

// The profile the chatter talks to; an option not given keeps its default
// (or, for test, the names in a transcript's header).
struct ProfileOptions {
  std::optional<std::string> firstName, lastName, city, chatterName;
  std::optional<char> sex;  // 'M' or 'F'
  std::optional<int> age;   // 0-255
};

struct ToolArguments {
  Command command = Command::kHelp;
  std::vector<std::string> operands;
  ProfileOptions profile;
  std::optional<std::uint64_t> seed;
  std::optional<ClockSetting> clock;
  bool explain = false;
  bool cp437 = false;   // ask, test: stdin, stdout and transcripts as CP437 bytes
  bool toCp437 = true;  // convert: the direction
};

// Parses argv[1 ...]. Returns false with a one-line `error` for a usage error.
bool ParseArguments(const std::vector<std::string>& arguments, ToolArguments& parsed,
                    std::string& error);

// "YYYY-MM-DD hh:mm:ss" (also with a "T" between date and time).
bool ParseClock(const std::string& text, ClockSetting& clock);

}  // namespace murlo::tools
