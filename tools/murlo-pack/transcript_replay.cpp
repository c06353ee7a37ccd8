// Replaying transcripts (see transcript_replay.h).
#include "transcript_replay.h"

#include <optional>
#include <ostream>

#include "explain.h"
#include "findings.h"
#include "pack_location.h"
#include "platform/text_file.h"
#include "text_encoding.h"
#include "tool_session.h"
#include "transcript.h"

namespace murlo::tools {

namespace {

// Checks recorded conversations against a pack by running every exchange through a ToolSession.
// RunTranscriptTest reads the items and hands headers and exchanges to a Replayer. For an answered
// line that has a recorded reply, Exchange saves the state, runs the line once to learn where the
// answer comes from, types the candidates and looks for the recorded reply among them. It then
// goes back to the saved state and runs the line again with the matching pick arranged, so that
// later lines build on the recorded course. Findings go out as they arise; a pack that does not
// load ends the run.
constexpr int kShownCandidates = 3;
constexpr std::size_t kLoggedLineLength = 79;

bool IsEndMark(char c) {
  return c == '.' || c == '?' || c == '!';
}

bool Matches(const Reply& candidate, const std::string& recorded) {
  return candidate.screen == recorded || candidate.logged == recorded;
}

// Where the line's answer comes from now, and its candidates typed.
struct Source {
  // Ends in "gives " when set, so that CandidateList can follow it directly.
  std::string description;  // for a failure message
  std::vector<Reply> candidates;
  bool fallback = false;
  // May be 0 for a fallback file; TypeCandidates still types one candidate then.
  int count = 0;  // candidate rows (block) or lines (fallback file)
};

class Replayer {
 public:
  // The session, options and findings are held by reference and must outlive the replayer; the
  // file name is copied.
  Replayer(ToolSession& session, const ProfileOptions& options, Findings& findings,
           const std::string& file)
      : session_(session), options_(options), findings_(findings), file_(file) {}

  // Each returns false with the program's `message` when the pack no longer
  // loads for the next conversation.
  bool Header(const TranscriptItem& header, std::string& message);
  // Whether the exchange passes; a pack that no longer loads after it (a
  // reply sent the person back to the menu) leaves `message` set.
  bool Exchange(const TranscriptItem& exchange, std::string& message);

 private:
  // The first candidate that gives `recorded` at the line's clock, or at any
  // date for weekday and month names; -1 when none does.
  int FindMatch(Source& source, const ToolSession::Snapshot& after, const std::string& recorded,
                bool idle);
  // Entry i of the result belongs to row or fallback line i, an index that FindMatch returns and
  // the Arrange calls take.
  std::vector<Reply> TypeCandidates(const Source& source, const ToolSession::Snapshot& after,
                                    bool idle, const std::vector<std::string>& rows);
  void Fail(const TranscriptItem& exchange, const std::string& message);
  // After a reply that ended the conversation or the run, what the program does next.
  bool FollowEnd(ReplyEnd end, std::string& message);

  ToolSession& session_;
  const ProfileOptions& options_;
  Findings& findings_;
  std::string file_;
  // Read just for a block's answer; with a fallback source its content does not matter.
  std::vector<std::string> rows_;  // the candidate rows of the block that answered
};

// Lists the screen form of up to three candidates. Five candidates give three quoted ones and then
// " ... (5 in all)".
std::string CandidateList(const std::vector<Reply>& candidates) {
  std::string list;
  const int shown = static_cast<int>(candidates.size()) < kShownCandidates
                        ? static_cast<int>(candidates.size())
                        : kShownCandidates;
  for (int i = 0; i < shown; ++i) {
    if (i > 0) list += ", ";
    list += Quote(candidates[static_cast<std::size_t>(i)].screen);
  }
  if (static_cast<int>(candidates.size()) > shown)
    list += " ... (" + std::to_string(candidates.size()) + " in all)";
  return list;
}

// Starts from the session's present profile, so a header without a chatter name keeps the one in
// use. First and last name go together: a name given as an option holds back both of the header's.
bool Replayer::Header(const TranscriptItem& header, std::string& message) {
  Profile profile = session_.profile();
  if (!options_.firstName) {
    profile.firstName = header.firstName;
    profile.lastName = header.lastName;
  }
  if (!options_.chatterName && !header.chatterName.empty())
    profile.chatterName = header.chatterName;
  session_.SetProfile(profile);
  return session_.NewConversation(message);
}

// Points at the reply's line when there is one, else at the person's line. It only reports; the
// caller has to return false for the exchange to count as failed.
void Replayer::Fail(const TranscriptItem& exchange, const std::string& message) {
  findings_.Error(file_, exchange.hasReply ? exchange.replyLine : exchange.line, message);
}

std::vector<Reply> Replayer::TypeCandidates(const Source& source,
                                            const ToolSession::Snapshot& after, bool idle,
                                            const std::vector<std::string>& rows) {
  std::vector<Reply> typed;
  if (source.fallback) {
    const int lines = source.count > 0 ? source.count : 1;
    for (int k = 0; k < lines; ++k) {
      // Each candidate starts from the same state, so nothing that typing one changes reaches the
      // next.
      session_.Restore(after);
      typed.push_back(session_.TypeFallbackLine(idle, source.count, k));
    }
  } else {
    for (const std::string& row : rows) {
      session_.Restore(after);
      typed.push_back(session_.TypeRow(row));
    }
  }
  return typed;
}

int Replayer::FindMatch(Source& source, const ToolSession::Snapshot& after,
                        const std::string& recorded, bool idle) {
  source.candidates = TypeCandidates(source, after, idle, rows_);
  for (std::size_t i = 0; i < source.candidates.size(); ++i) {
    // When several candidates give the same text, the lowest index wins.
    if (Matches(source.candidates[i], recorded)) return static_cast<int>(i);
  }
  // Weekday and month names: the same time of day on every pairing of a
  // month and a weekday (the first seven days of each month of one year).
  const std::int64_t lineClock = after.clockMs;
  // The second modulo is for clocks before the epoch: -1 ms becomes 86,399,999, the last
  // millisecond of a day, where a plain remainder would stay negative.
  const std::int64_t timeOfDay = ((lineClock % 86'400'000) + 86'400'000) % 86'400'000;
  ToolSession::Snapshot moved = after;
  moved.clockMs = ClockMilliseconds(2023, 7, 15, 0, 0, 0) + timeOfDay;
  const std::vector<Reply> elsewhen = TypeCandidates(source, moved, idle, rows_);
  for (std::size_t i = 0; i < source.candidates.size(); ++i) {
    if (elsewhen[i].screen == source.candidates[i].screen &&
        elsewhen[i].logged == source.candidates[i].logged) {
      continue;  // not date-dependent
    }
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 7; ++day) {
        moved.clockMs = ClockMilliseconds(2024, month, day, 0, 0, 0) + timeOfDay;
        // Typing may change the state, so each date tried begins again from the snapshot, with
        // just the clock replaced.
        session_.Restore(moved);
        const Reply reply = source.fallback
                                ? session_.TypeFallbackLine(idle, source.count, static_cast<int>(i))
                                : session_.TypeRow(rows_[i]);
        if (Matches(reply, recorded)) return static_cast<int>(i);
      }
    }
  }
  return -1;
}

// After the menu a new conversation begins; after quitting the session is started afresh. Any
// other end needs nothing and counts as success. False means that the pack did not load, with the
// reason in `message`.
bool Replayer::FollowEnd(ReplyEnd end, std::string& message) {
  if (end == ReplyEnd::kMenu) return session_.NewConversation(message);
  if (end == ReplyEnd::kQuit) return session_.Start(message);
  return true;
}

bool Replayer::Exchange(const TranscriptItem& exchange, std::string& message) {
  // Called once per exchange and before Save, so both runs of the line start from what it leaves
  // behind.
  session_.NextLine();
  const std::string& person = exchange.person;
  // The log keeps 79 characters of a line: a line typed to the full 79 lost
  // the end mark the loop gave it, so only a shorter line without one is an
  // idle remark's unfinished line.
  const bool idle =
      person.empty() || (!IsEndMark(person.back()) && person.size() < kLoggedLineLength);
  // The first run of a line is only a probe. This snapshot takes it back before the run that
  // counts.
  const ToolSession::Snapshot before = session_.Save();

  if (idle) {
    if (!exchange.hasReply) {
      Fail(exchange,
           "a line without an end mark and without a reply (a log gives such a line only "
           "to an idle remark)");
      session_.Idle(person);
      return false;
    }
    session_.Idle(person);  // the engine names the idle file and its count
    Source source;
    source.fallback = true;
    source.count = session_.trace().fallback.count;
    // Path and count are taken from the probe's trace now, before FindMatch types further lines in
    // the session.
    const std::string file = ShownPath(ExistingName(session_.trace().fallback.path));
    // Idle candidates are typed from the state before the remark, while those of an answered line
    // start from the state after its answer.
    const int match = FindMatch(source, before, exchange.reply, true);
    session_.Restore(before);
    // Without a match nothing is arranged: the engine picks for itself and the replay goes on from
    // there.
    if (match >= 0) session_.ArrangeFallbackPick(source.count, match);
    const Reply committed = session_.Idle(person);
    if (match < 0) {
      Fail(exchange, "the idle remark " + Quote(Shortened(exchange.reply)) +
                         " is not one the pack makes now; " + file + " gives " +
                         (source.candidates.empty() ? std::string("nothing")
                                                    : CandidateList(source.candidates)));
    }
    if (!FollowEnd(committed.end, message)) return false;
    return match >= 0;
  }

  const Reply first = session_.Answer(person);
  if (first.end == ReplyEnd::kNotAnswered) {
    if (exchange.hasReply)
      Fail(exchange, "the program gives this line no reply (it begins with \".\")");
    // A line that gets no answer passes when the transcript shows none either. It has run once,
    // and its state stands.
    return !exchange.hasReply;
  }
  const TraceRecorder& trace = session_.trace();
  Source source;
  if (trace.fallback.used) {
    source.fallback = true;
    source.count = trace.fallback.count;
    source.description = "no block answers it now, and the fallback file " +
                         ShownPath(ExistingName(trace.fallback.path)) + " gives ";
    rows_.clear();
  } else {
    source.count = trace.candidateCount;
    // The rows are copied out of the response buffer, so the candidate list does not depend on it
    // while the session types them.
    rows_.clear();
    for (int i = 0; i < source.count; ++i)
      rows_.emplace_back(TextView(session_.state().responseBuffer.rows[i]));
    for (const SearchRecord& search : trace.searches) {
      // Later searches overwrite earlier ones, so the last matching block that offers reply lines
      // is named. Matches that offer none are passed over.
      if (search.matched && search.offered > 0) {
        source.description = "it is answered now from " +
                             OffsetLocation(search.path, search.blockOffset) + " (block " +
                             Quote(search.pattern) + "), which gives ";
      }
    }
  }
  if (!exchange.hasReply) {
    Fail(exchange, "the pack answers this line now: " + Quote(first.screen));
    // The result is not needed here: the exchange fails anyway, and a pack that no longer loads
    // shows in `message`.
    FollowEnd(first.end, message);
    return false;
  }

  // Candidates are typed from the state the first answer left, and its clock is the one FindMatch
  // begins with.
  const ToolSession::Snapshot after = session_.Save();
  const int match = FindMatch(source, after, exchange.reply, false);
  session_.Restore(before);
  if (match >= 0) {
    if (source.fallback) {
      session_.ArrangeFallbackPick(source.count, match);
    } else {
      session_.ArrangeReplyPick(source.count, match);
    }
  }
  // The whole line is answered again instead of keeping a typed candidate, so the state comes from
  // a full run by the engine.
  const Reply committed = session_.Answer(person);
  if (match < 0) {
    Fail(exchange, "the reply " + Quote(Shortened(exchange.reply)) + " is not one the pack gives now; " +
                       source.description + CandidateList(source.candidates));
  }
  // False even when the reply matched; the caller tells this from a mismatch by the text in
  // `message`.
  if (!FollowEnd(committed.end, message)) return false;
  return match >= 0;
}

}  // namespace

// Operands are the pack directory, the language code and then the transcripts; the first two must
// be present. Bad operands return 2 before any transcript is opened. Headers count neither as
// passed nor as failed.
int RunTranscriptTest(const ToolArguments& arguments, std::ostream& out, std::ostream& err) {
  const std::string& code = arguments.operands[1];
  if (!IsLanguageCode(code)) {
    err << "murlo-pack: " << VisibleControls(code) << " is not a language code (one or two characters)\n";
    return 2;
  }
  const std::string directory = DirectoryPrefix(arguments.operands[0]);
  if (directory.size() > kLanguageDirectoryLength) {
    err << "murlo-pack: the directory name is longer than the 255 characters the program keeps\n";
    return 2;
  }
  int passed = 0;
  int failed = 0;
  // A transcript is read and its findings printed as they come, in the order
  // of the transcripts and of their lines.
  Findings findings(out);
  for (std::size_t t = 2; t < arguments.operands.size(); ++t) {
    const std::string& file = arguments.operands[t];
    const int fd = OpenRegularFile(ExistingName(file).c_str());
    if (fd < 0) {
      findings.Error(file, 1, "cannot be read (missing, unreadable or larger than 64 MiB)");
      // An unreadable transcript counts as one failure, and the others are still replayed.
      ++failed;
      continue;
    }
    // Owns the descriptor from here on and closes it on every way out of this round of the loop.
    TranscriptSource source(fd);
    const TranscriptFormat format = SniffTranscript(source, arguments.cp437);
    // Sniffing has read to the end; the reader needs the source at its first byte.
    if (!source.Rewind()) {
      findings.Error(file, 1, "cannot be read (missing, unreadable or larger than 64 MiB)");
      ++failed;
      continue;
    }
    TranscriptReader transcript(source, format);
    // Each transcript gets its own session, so topics, captures and names do not carry over from
    // the one before.
    ToolSession session(directory, code, MakeProfile(arguments.profile, arguments.cp437),
                        MakeClockPlan(arguments.clock, arguments.seed));
    std::string message;
    if (!session.Start(message)) {
      err << "murlo-pack: the pack does not load: " << ToUtf8(message) << '\n';
      // Ends the whole run without the summary line, as does a load failure further down.
      return 1;
    }
    Replayer replayer(session, arguments.profile, findings, file);
    TranscriptItem item;
    while (transcript.Next(item)) {
      bool loaded = true;
      switch (item.kind) {
        case TranscriptItem::Kind::kHeader:
          loaded = replayer.Header(item, message);
          break;
        case TranscriptItem::Kind::kStray:
          findings.Error(file, item.line,
                         "not a transcript line: \"" + ShortenedUtf8(item.text) + "\"");
          ++failed;
          break;
        case TranscriptItem::Kind::kExchange:
          // Exchange returns false both for a mismatch and for a load failure, and only a filled
          // `message` marks the latter. Text left from before would stop the run after a mere
          // mismatch.
          message.clear();
          if (replayer.Exchange(item, message)) {
            ++passed;
          } else {
            ++failed;
            loaded = message.empty();
          }
          break;
      }
      if (!loaded) {
        err << "murlo-pack: the pack does not load: " << ToUtf8(message) << '\n';
        return 1;
      }
    }
  }
  out << passed << " passed, " << failed << " failed\n";
  return failed > 0 ? 1 : 0;
}

}  // namespace murlo::tools
