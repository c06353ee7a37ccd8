// The engine driver: what RunConversation does with a line after Enter,
// without the line editor. The screen scrolls as in a conversation; the
// state's captures, topic and bar mode carry from line to line.
#include "engine_driver.h"

#include "conversation/conversation_loop.h"
#include "language/language_pack.h"

namespace murlo::bench {

EngineDriver::EngineDriver(const std::string& languageDirectory)
    : state_(std::make_unique<ChatState>()) {
  ChatState& state = *state_;
  state.console.SetBackend(&backend_);
  backend_.SetTimeOfDay(10, 30, 0);
  state.random.Seed(SeedFromTimeOfDay(state.console.Now()));
  state.settings.typeRate = 0;
  state.settings.respondDelay = 5;
  state.settings.colours = ColourScheme{15, 1, 15, 1, 14, 4, 7, 11, 0, 15, 1, 14, 4};
  UserRecord& user = state.userTable.users[0];
  AssignText(user.firstName, "Ann");
  AssignText(user.lastName, "Lee");
  AssignText(user.chatterName, "Murlo");
  AssignText(user.city, "Leeds");
  user.sex = 'F';
  user.age = 33;
  AssignText(user.languageCode, "en");
  state.userTable.currentUser = 0;
  std::string directory = languageDirectory;
  if (directory.empty() || directory.back() != '/') directory += '/';
  AssignText(state.languageDirectory, directory);
  state.chatMode = true;
  state.logOn = false;
  LoadPack();
}

void EngineDriver::LoadPack() {
  ChatState& state = *state_;
  // What LoadSettings leaves for the loader at the start of a turn.
  state.languagePack.lastTopic = 0;
  state.languagePack.statementCount = 0;
  state.languagePack.questionCount = 0;
  state.languagePack.idleCount = 0;
  state.currentTopic = 0;
  LoadLanguagePack(state);
}

bool EngineDriver::Answer(std::string_view text) {
  ChatState& state = *state_;
  InputLine& line = state.inputLine;
  if (text.size() > kInputCells - 2) text = text.substr(0, kInputCells - 2);
  ClearText(line.cells);
  AssignText(line.cells, text);
  line.length = static_cast<int16_t>(text.size());
  state.navCode = kNavEnter;
  FinishLine(state);
  state.console.WriteLineEnd();
  state.replyFound = false;
  if (line.cells[0] != '.') AnswerLine(state);
  state.console.Write(" ");
  return state.replyFound;
}

}  // namespace murlo::bench
