// The language list file murlo.lan in the program directory: two lines per
// language (code, separator and name; directory), closed by "---".
#pragma once

#include "chat_state.h"

namespace murlo {

// The languages the user form offers: entries 1 ... count (0-19). A file
// that cannot be opened gives count 0.
LanguageList LoadLanguageList(ChatState& state);

// Sets languageDirectory to the directory of the first entry whose code is
// exactly `code` (at most 2 characters); programDirectory when none is.
void FindLanguageDirectory(ChatState& state, const char (&code)[3]);

// The cores of the two readers, on an opened file (fed directly by tests and
// the fuzz target); neither closes the file.
LanguageList ReadLanguageList(TextFile& file);
// Returns whether an entry of `code` was found; only then is `directory` set.
bool ReadLanguageDirectory(TextFile& file, const char (&code)[3],
                           char (&directory)[kDirectoryLength + 1]);

}  // namespace murlo
