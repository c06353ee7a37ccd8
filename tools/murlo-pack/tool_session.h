// A conversation of the real engine that the tool drives: a profile, a pack,
// a clock the tool sets, and lines fed as the conversation loop feeds them
// (FinishLine, then AnswerLine), with every reply recorded as the screen
// shows it and as the log gets it. ask prints these replies; test also types
// each candidate of the block that answered (or each line of the fallback
// file) to see whether a recorded reply is one of them.
//
// Determinism: with a fixed clock every line reads the start time plus one
// second per line, and a seed goes into the hundredths of each reading (which
// no reply shows but the engine's reseeding before each pick reads).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "chat_state.h"
#include "tool_backend.h"
#include "trace_recorder.h"

namespace murlo::tools {

// The profile the chatter talks to, in CP437.
struct Profile {
  std::string firstName = "Sam";
  std::string lastName = "Taylor";
  std::string chatterName = "Murlo";
  std::string city = "Springfield";
  char sex = 'F';
  int age = 30;
};

// The defaults with the options given on the command line (UTF-8 texts
// converted unless `cp437`).
Profile MakeProfile(const ProfileOptions& options, bool cp437);

struct ClockPlan {
  bool fixed = false;        // else every line reads the local time
  std::int64_t startMs = 0;  // the first line's reading (the virtual clock's scale)
  bool seeded = false;
  std::uint64_t seed = 0;
};

// Fixed when a clock or a seed is given (a seed alone starts at 2024-01-01 12:00:00).
ClockPlan MakeClockPlan(const std::optional<ClockSetting>& clock,
                        const std::optional<std::uint64_t>& seed);
// The clock reading of person line `index` (from 0) of a fixed plan.
std::int64_t LineClock(const ClockPlan& plan, int index);

enum class ReplyEnd {
  kNotAnswered,  // the loop gives the line no reply (it begins with ".")
  kTyped,
  kMenu,    // "~~M": the person is back in the main menu
  kClear,   // "~~C"
  kQuit,    // "~~Q": the program ended
  kSilent,  // an idle remark with nothing to say
};

// Marks that stand in a reply's screen form for what a control code does.
constexpr std::string_view kMenuMark = "[back to menu]";
constexpr std::string_view kClearMark = "[clear]";
constexpr std::string_view kQuitMark = "[quit]";

struct Reply {
  ReplyEnd end = ReplyEnd::kNotAnswered;
  std::string screen;  // as typed after the blank, with the marks of control codes
  std::string logged;  // as the log gets it after the two blanks, closing line end excluded
};

class ToolSession {
 public:
  // `directory` ends with "/" or is empty; `code` has at most 2 characters.
  ToolSession(std::string directory, std::string code, Profile profile, ClockPlan plan);

  // A new run: a fresh state, then a conversation. False, with the program's
  // message, when a pack file cannot be opened.
  bool Start(std::string& message);
  // The next turn of the program cycle: the start values of a turn, the pack
  // loaded again. Captures survive, as in the program.
  bool NewConversation(std::string& message);

  // Sets the clock for the next person line.
  void NextLine();
  // Finishes and answers `line` (CP437; its first 79 characters) as the loop does.
  Reply Answer(std::string_view line);
  // An idle remark while `unfinished` (CP437) stands in the line editor.
  Reply Idle(std::string_view unfinished);

  // Each row typed on its own (TypeReply with one candidate) in the state as it is.
  Reply TypeRow(std::string_view row);
  // Line `index` (from 0) of the fallback file (lineKind) or of the idle
  // remarks file, read and typed by TypeFallbackReply.
  Reply TypeFallbackLine(bool idle, int count, int index);

  // The conversation fields that answering a line changes; restoring them
  // undoes an answer (files and the screen aside).
  struct Snapshot {
    CaptureSlots captures;
    ResponseBuffer responses;
    InputLine input;
    char patternLine[sizeof(ChatState::patternLine)];
    RandomGenerator random;
    std::int64_t clockMs;
    int16_t currentTopic;
    uint8_t navCode;
    char lineKind;
    bool barMode, replyFound, idleReply;
  };
  Snapshot Save() const;
  void Restore(const Snapshot& snapshot);

  // Makes the next TypeReply among `count` rows pick row `wanted`: the clock
  // moves on by hundredths until the engine's reseeding gives that row.
  void ArrangeReplyPick(int count, int wanted);
  // Makes the next fallback or idle pick among `count` lines take line `wanted` (from 0).
  void ArrangeFallbackPick(int count, int wanted);

  ChatState& state() { return *state_; }
  const TraceRecorder& trace() const { return recorder_; }
  ToolBackend& backend() { return backend_; }
  const std::string& directory() const { return directory_; }
  const std::string& code() const { return code_; }
  const Profile& profile() const { return profile_; }
  void SetProfile(const Profile& profile);
  int lineIndex() const { return lineIndex_; }

 private:
  template <typename Body>
  Reply Run(Body&& body, bool idle);
  bool LoadPack(std::string& message);

  std::string directory_;
  std::string code_;
  Profile profile_;
  ClockPlan plan_;
  ToolBackend backend_;
  std::unique_ptr<ChatState> state_;
  TraceRecorder recorder_;
  int lineIndex_ = 0;
};

}  // namespace murlo::tools
