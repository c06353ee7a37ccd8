// Loading the language pack of the selected profile: weekday and month
// names, the topic table, and the line counts of the fallback and idle files.
#pragma once

namespace murlo {

struct ChatState;

// Makes the profile's language code the active one and reads the pack from
// languageDirectory. Ends the program with the missing file's message.
void LoadLanguagePack(ChatState& state);

}  // namespace murlo
