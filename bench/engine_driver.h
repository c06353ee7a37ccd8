// The real engine answering lines outside the program: a ChatState on the
// memory backend with a profile, the language pack loaded from a directory,
// a typing delay of 0 and the log off. Each line goes through the steps the
// conversation loop takes after Enter: the end mark, topic detection, the
// reply-file searches of the topic and the general file, the typed reply or
// the fallback.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "chat_state.h"
#include "platform/memory_backend.h"

namespace murlo::bench {

class EngineDriver {
 public:
  // Loads the pack of code "en" in `languageDirectory` (a closing "/" is
  // added when missing).
  explicit EngineDriver(const std::string& languageDirectory);

  // Answers one line as typed (cut to 79 characters); true when a reply
  // file's block answered it, false when the fallback did (or the line, only
  // an end mark or beginning with ".", gets no reply).
  bool Answer(std::string_view text);
  // Reloads the language pack as a turn of the program cycle does.
  void LoadPack();

  ChatState& state() { return *state_; }

 private:
  MemoryBackend backend_;
  std::unique_ptr<ChatState> state_;
};

}  // namespace murlo::bench
