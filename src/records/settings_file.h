// The settings file murlo.ini in the current directory: 21 labelled lines
// read by position (labels are skipped by counting, never compared).
#pragma once

namespace murlo {

struct ChatState;
struct Settings;
class TextFile;

// Reseeds the random generator, sets the start values of the run state,
// reads murlo.ini into Settings and then loads the user file. Ends the
// program with its message when the file cannot be opened.
void LoadSettings(ChatState& state);

// The start values of the run state at each turn of the program cycle:
// counts, topic and modes back to 0, every profile's names cleared.
void ResetRunState(ChatState& state);

// Replaces murlo.ini atomically with the current Settings. When another
// program has changed the file since this one read it, the lines changed
// here are applied to the file's: the merged settings are written and become
// the current ones. A failure, or a line changed in both to different values
// (then the file's settings are taken up and nothing is written), is reported
// on one line of the current window; returns whether it was saved.
bool SaveSettings(ChatState& state);

// The reading of the 21 lines from an opened file into Settings (the core of
// LoadSettings, fed directly by tests and the fuzz target). Numbers missing
// at the end of the file read as 0, a missing directory as the empty text.
void ReadSettingsLines(ChatState& state, TextFile& file);
void ReadSettingsLines(Settings& settings, TextFile& file);

}  // namespace murlo
