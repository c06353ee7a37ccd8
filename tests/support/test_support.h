// Helpers for the unit tests: a fresh temporary directory per test (the
// process works inside it, as the program works in its data directory),
// byte-exact files, writes cut short as by a full disk, and a ChatState on
// the memory backend.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "chat_state.h"
#include "platform/memory_backend.h"

namespace murlo::testing {

// Creates a temporary directory and makes it the current directory; removes
// it and goes back on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The directory with a closing '/', usable as a programDirectory.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Turns "\n" into "\r\n": fixtures are written readable and stored as the
// program's files are.
std::string Crlf(std::string_view text);
void WriteFile(const std::string& path, std::string_view bytes);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Runs `body` with the process's file-size limit at `bytes` and SIGXFSZ
// ignored, so that a write fails half-way as on a full disk (unlike file
// modes, this holds for root too); the limit and the handler are restored.
// Fails the test fatally when the limit cannot be set.
void RunWithFileSizeLimit(long bytes, const std::function<void()>& body);

// Runs `body` with the permissions of an ordinary user, so that file modes
// hold: when the tests run as root (who may write any file), in a child
// process as user and group nobody, with the current directory opened to
// everyone first; otherwise in this process. Returns what `body` returns, or
// -1 when the child could not give up root. `body` must not use gtest's
// assertions (a child's failures would not be seen).
int RunUnprivileged(const std::function<int()>& body);

// A fresh, zeroed state with its console on `backend`.
std::unique_ptr<ChatState> MakeState(MemoryBackend& backend);

// Runs `body`; returns the exit code of a ProgramExit it raised, or -1 when
// it returned normally, or -2 when the key script ran out.
template <typename Body>
int RunUntilExit(Body&& body) {
  try {
    body();
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const ScriptEnded&) {
    return -2;
  }
  return -1;
}

// The text of screen row `row` (1-25), trailing blanks removed.
std::string ScreenRow(const ChatState& state, int row);

// The source tree (for the bundled sample data), from MURLO_SOURCE_DIR.
std::string SourceDir();

}  // namespace murlo::testing
