// Driving the engine through one conversation (see tool_session.h).
#include "tool_session.h"

#include <map>

#include "conversation/conversation_log.h"
#include "conversation/conversation_loop.h"
#include "conversation/fallback_reply.h"
#include "conversation/reply_template.h"
#include "language/language_pack.h"
#include "platform/random.h"
#include "records/settings_file.h"
#include "text_encoding.h"

namespace murlo::tools {

namespace {

// Runs the chat engine one line at a time and turns what it typed and logged into a Reply. Start
// creates the state and must come before the methods that answer, type or take snapshots, since
// they dereference state_. NextLine sets the clock; Answer, Idle, TypeRow and TypeFallbackLine
// then prepare the state and hand an engine call to Run, which cuts the reply out of the backend's
// record at offsets the recorder noted. Save and Restore, with the Arrange methods, let a caller
// try several picks from one state.
constexpr int kLineCharacters = kInputCells - 2;  // what the line editor takes
constexpr std::int64_t kLineStepMs = 1000;
constexpr std::int64_t kHundredthMs = 10;

std::uint64_t Mix(std::uint64_t value) {  // splitmix64's finaliser
  value += 0x9E3779B97F4A7C15ULL;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
  return value ^ (value >> 31);
}

std::string Converted(const std::string& text, bool cp437) {
  return cp437 ? text : FromUtf8(text);
}

// Seeds for which the first pick among `count` gives each value: found once
// per count by walking the seeds upwards.
const std::vector<std::uint32_t>& SeedsPicking(int count) {
  // Map entries do not move when others are added, so a returned reference stays valid after later
  // calls.
  static std::map<int, std::vector<std::uint32_t>> cache;
  auto found = cache.find(count);
  if (found != cache.end()) return found->second;
  std::vector<std::uint32_t> seeds(static_cast<std::size_t>(count), 0);
  std::vector<bool> seen(static_cast<std::size_t>(count), false);
  int missing = count;
  // The first seed that gives a value is kept. For a count of 3 the walk ends once 0, 1 and 2 each
  // have a seed.
  for (std::uint32_t seed = 0; missing > 0 && seed < 0x7FFFFFFF; ++seed) {
    RandomGenerator generator;
    generator.Seed(seed);
    const int value = generator.Next(count);
    if (value >= 0 && value < count && !seen[static_cast<std::size_t>(value)]) {
      seen[static_cast<std::size_t>(value)] = true;
      seeds[static_cast<std::size_t>(value)] = seed;
      --missing;
    }
  }
  return cache.emplace(count, std::move(seeds)).first->second;
}

}  // namespace

Profile MakeProfile(const ProfileOptions& options, bool cp437) {
  Profile profile;
  if (options.firstName) profile.firstName = Converted(*options.firstName, cp437);
  if (options.lastName) profile.lastName = Converted(*options.lastName, cp437);
  if (options.chatterName) profile.chatterName = Converted(*options.chatterName, cp437);
  if (options.city) profile.city = Converted(*options.city, cp437);
  if (options.sex) profile.sex = *options.sex;
  if (options.age) profile.age = *options.age;
  return profile;
}

ClockPlan MakeClockPlan(const std::optional<ClockSetting>& clock,
                        const std::optional<std::uint64_t>& seed) {
  ClockPlan plan;
  if (!clock && !seed) return plan;
  plan.fixed = true;
  const ClockSetting start = clock ? *clock : ClockSetting{2024, 1, 1, 12, 0, 0};
  plan.startMs =
      ClockMilliseconds(start.year, start.month, start.day, start.hour, start.minute, start.second);
  // Kept apart from the number, so that a given seed of 0 differs from no seed.
  plan.seeded = seed.has_value();
  plan.seed = seed.value_or(0);
  return plan;
}

std::int64_t LineClock(const ClockPlan& plan, int index) {
  std::int64_t ms = plan.startMs + index * kLineStepMs;
  if (plan.seeded) {
    ms += static_cast<std::int64_t>(Mix(plan.seed * 1000003u + static_cast<std::uint64_t>(index)) %
                                    100) *
          kHundredthMs;
  }
  return ms;
}

ToolSession::ToolSession(std::string directory, std::string code, Profile profile, ClockPlan plan)
    : directory_(std::move(directory)),
      code_(std::move(code)),
      profile_(std::move(profile)),
      plan_(plan),
      recorder_(nullptr, &backend_) {
  // The conversation's first seeding reads the clock before NextLine is called. In a fixed plan
  // the first NextLine sets this same reading again.
  backend_.SetClock(plan_.fixed ? LineClock(plan_, 0) : LocalNowMilliseconds());
}

void ToolSession::SetProfile(const Profile& profile) {
  profile_ = profile;
  // Before Start there is no state to fill; the profile is kept and NewConversation writes it in.
  if (!state_) return;
  UserRecord& user = state_->userTable.users[0];
  AssignText(user.firstName, profile_.firstName);
  AssignText(user.lastName, profile_.lastName);
  AssignText(user.chatterName, profile_.chatterName);
  AssignText(user.city, profile_.city);
  user.sex = profile_.sex;
  user.age = static_cast<uint8_t>(profile_.age);
  AssignText(user.languageCode, code_);
  user.languageCode[2] = '\0';
}

bool ToolSession::Start(std::string& message) {
  // Replaces the state of an earlier run, captures included. References taken from state() before
  // this are no longer valid, and the recorder needs the new pointer below.
  state_ = std::make_unique<ChatState>();
  ChatState& state = *state_;
  state.console.SetBackend(&backend_);
  state.trace = &recorder_;
  recorder_.SetState(&state);
  Settings& settings = state.settings;
  settings.respondDelay = 5;
  settings.typeRate = 0;
  settings.colours = ColourScheme{15, 1, 15, 1, 15, 4, 7, 14, 0, 0, 7, 15, 2};
  return NewConversation(message);
}

bool ToolSession::NewConversation(std::string& message) {
  ChatState& state = *state_;
  // The start values of a turn of the program cycle.
  state.random.Seed(SeedFromTimeOfDay(state.console.Now()));
  ResetRunState(state);
  state.userTable.lastUser = 0;
  // Also writes the language code. Code and directory must both be in place before LoadPack, which
  // passes the loader nothing but the state.
  SetProfile(profile_);
  AssignText(state.languageDirectory, directory_);
  if (!LoadPack(message)) return false;
  state.chatMode = true;
  state.navCode = kNavNone;
  return true;
}

bool ToolSession::LoadPack(std::string& message) {
  // Emptied first, so that after a failure the record holds only what the loader typed.
  backend_.ClearTyped();
  try {
    LoadLanguagePack(*state_);
  } catch (const ProgramExit&) {
    // The program's own message, without its closing empty line.
    message = backend_.typed();
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
      message.pop_back();
    return false;
  }
  return true;
}

void ToolSession::NextLine() {
  backend_.SetClock(plan_.fixed ? LineClock(plan_, lineIndex_) : LocalNowMilliseconds());
  // Counts on across NewConversation, so a fixed clock does not go back when a new conversation
  // begins. Answer does not advance it: without NextLine between them, two lines start from
  // whatever reading the clock holds.
  ++lineIndex_;
}

template <typename Body>
Reply ToolSession::Run(Body&& body, bool idle) {
  // The recorder's offsets point into the typed record, so both are emptied together before the
  // engine runs.
  recorder_.Reset();
  backend_.ClearTyped();
  bool quit = false;
  try {
    body();
  } catch (const ProgramExit&) {
    quit = true;
  }

  Reply reply;
  // No row was picked, so there are no offsets to cut at.
  if (!recorder_.replyTyped) {
    reply.end = ReplyEnd::kSilent;
    return reply;
  }
  const std::string& typed = backend_.typed();
  // The record holds a blank, the reply and, when it ran to its end, a line
  // end; the reply's log line is closed after that.
  std::size_t start = recorder_.typedAtPick + 1;
  // A program that quit may not have reached the closing log write, so the cut then runs to the
  // end of the record.
  std::size_t stop = quit ? typed.size() : recorder_.typedAtLastLog;
  if (stop < start || stop > typed.size()) stop = typed.size();
  if (start > stop) start = stop;
  reply.screen = typed.substr(start, stop - start);
  reply.logged = recorder_.logged;
  if (reply.logged.compare(0, 2, "  ") == 0) reply.logged.erase(0, 2);
  if (!quit && reply.logged.size() >= 2 &&
      reply.logged.compare(reply.logged.size() - 2, 2, "\r\n") == 0)
    reply.logged.erase(reply.logged.size() - 2);

  if (quit) {
    reply.end = ReplyEnd::kQuit;
  } else if (!idle && state_->navCode == kNavMainMenu) {
    reply.end = ReplyEnd::kMenu;
  } else if (!idle && state_->navCode == kNavClear) {
    reply.end = ReplyEnd::kClear;
  } else {
    reply.end = ReplyEnd::kTyped;
  }
  // A reply typed to its end closes its screen line; the ones cut short do not.
  const bool cutShort = quit || state_->navCode == kNavMainMenu || state_->navCode == kNavClear;
  if (!cutShort && reply.screen.size() >= 2 &&
      reply.screen.compare(reply.screen.size() - 2, 2, "\r\n") == 0) {
    reply.screen.erase(reply.screen.size() - 2);
  }
  // Added after the line end is removed, so a mark directly follows the reply's text.
  switch (reply.end) {
    case ReplyEnd::kMenu:
      reply.screen.append(kMenuMark);
      break;
    case ReplyEnd::kClear:
      reply.screen.append(kClearMark);
      break;
    case ReplyEnd::kQuit:
      reply.screen.append(kQuitMark);
      break;
    default:
      break;
  }
  return reply;
}

Reply ToolSession::Answer(std::string_view line) {
  ChatState& state = *state_;
  InputLine& input = state.inputLine;
  const std::size_t length = line.size() < kLineCharacters ? line.size() : kLineCharacters;
  for (std::size_t i = 0; i < length; ++i) input.cells[i] = line[i];
  // The length is at most kInputCells - 2, so the terminator stays inside the cells.
  input.cells[length] = '\0';
  input.length = static_cast<int16_t>(length);
  FinishLine(state);
  // Returns without Run, so the recorder and the typed record still hold the line before.
  if (input.cells[0] == '.') return Reply{};
  // Clears a menu or clear code left by an earlier reply, which Run would otherwise take for the
  // end of this one.
  state.navCode = kNavEnter;
  return Run([&] { AnswerLine(state); }, false);
}

Reply ToolSession::Idle(std::string_view unfinished) {
  ChatState& state = *state_;
  InputLine& input = state.inputLine;
  const std::size_t length =
      unfinished.size() < kLineCharacters ? unfinished.size() : kLineCharacters;
  // Unlike in Answer, the text does not go through FinishLine: it stands as a line still being
  // typed.
  for (std::size_t i = 0; i < length; ++i) input.cells[i] = unfinished[i];
  input.cells[length] = '\0';
  input.length = static_cast<int16_t>(length);
  state.idleReply = true;
  state.navCode = kNavNone;
  Reply reply = Run([&] { TypeFallbackReply(state); }, true);
  state.navCode = kNavNone;  // the line editor overwrites what an idle remark sets
  return reply;
}

Reply ToolSession::TypeRow(std::string_view row) {
  ChatState& state = *state_;
  // Overwrites the first candidate row, so a caller that still needs the candidates takes a
  // Snapshot first. One cell is left for the terminator.
  AssignText(state.responseBuffer.rows[0], row.substr(0, kReplyCells - 1));
  state.navCode = kNavEnter;
  return Run(
      [&] {
        TypeReply(state, 1);
        // Closes the reply's log line; Run takes the record's length at the last log write as the
        // end of the reply.
        LogLine(state, "");
      },
      false);
}

Reply ToolSession::TypeFallbackLine(bool idle, int count, int index) {
  ChatState& state = *state_;
  // With a count of 0 the generator is left alone and the pick falls as it would.
  if (count > 0) ArrangeFallbackPick(count, index);
  state.idleReply = idle;
  state.navCode = kNavEnter;
  Reply reply = Run(
      [&] {
        TypeFallbackReply(state);
        if (!idle) LogLine(state, "");
      },
      idle);
  if (idle) state.navCode = kNavNone;
  return reply;
}

ToolSession::Snapshot ToolSession::Save() const {
  const ChatState& state = *state_;
  Snapshot snapshot;
  snapshot.captures = state.captureSlots;
  snapshot.responses = state.responseBuffer;
  snapshot.input = state.inputLine;
  std::copy(std::begin(state.patternLine), std::end(state.patternLine), snapshot.patternLine);
  snapshot.random = state.random;
  // Saved along with the generator because the engine reseeds from the clock before a reply pick.
  // The line index, the typed record and the recorder are not part of a snapshot.
  snapshot.clockMs = backend_.now();
  snapshot.currentTopic = state.currentTopic;
  snapshot.navCode = state.navCode;
  snapshot.lineKind = state.lineKind;
  snapshot.barMode = state.barMode;
  snapshot.replyFound = state.replyFound;
  snapshot.idleReply = state.idleReply;
  return snapshot;
}

void ToolSession::Restore(const Snapshot& snapshot) {
  ChatState& state = *state_;
  state.captureSlots = snapshot.captures;
  state.responseBuffer = snapshot.responses;
  state.inputLine = snapshot.input;
  std::copy(std::begin(snapshot.patternLine), std::end(snapshot.patternLine), state.patternLine);
  state.random = snapshot.random;
  backend_.SetClock(snapshot.clockMs);
  state.currentTopic = snapshot.currentTopic;
  state.navCode = snapshot.navCode;
  state.lineKind = snapshot.lineKind;
  state.barMode = snapshot.barMode;
  state.replyFound = snapshot.replyFound;
  state.idleReply = snapshot.idleReply;
}

void ToolSession::ArrangeReplyPick(int count, int wanted) {
  if (count < 1) return;
  const std::int64_t from = backend_.now();
  // 8,640,000 hundredths are 24 hours, after which the times of day repeat. Step 0 tries the
  // present reading, so a clock that already gives the wanted row does not move.
  for (std::int64_t step = 0; step < 8'640'000; ++step) {
    backend_.SetClock(from + step * kHundredthMs);
    RandomGenerator generator;
    generator.Seed(SeedFromTimeOfDay(backend_.ReadClock()));
    if (generator.Next(count) == wanted) return;
  }
  // No reading of the day gave the row, so the clock goes back to where it was.
  backend_.SetClock(from);
}

void ToolSession::ArrangeFallbackPick(int count, int wanted) {
  // Keeps the index below inside the list, which has one seed for each value under `count`.
  if (count < 1 || wanted < 0 || wanted >= count) return;
  RandomGenerator generator;
  generator.Seed(SeedsPicking(count)[static_cast<std::size_t>(wanted)]);
  // Sets the engine's own generator and leaves the clock as it is, unlike ArrangeReplyPick.
  state_->random = generator;
}

}  // namespace murlo::tools
