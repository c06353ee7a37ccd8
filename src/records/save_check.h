// What a save of the settings file or the user file checks before it writes:
// the file as it is now, read under the lock of a lock file beside it, so
// that two programs sharing the file never write over each other's changes.
#pragma once

#include "platform/text_file.h"

namespace murlo {

// The lock file, beside the data file it guards, or beside the file it leads
// to when it is a link (one lock file serves both when they share a
// directory: a program never holds two locks at once).
inline constexpr char kSaveLockName[] = "murlo.lck";
// Another program holds the lock only while it reads, checks and writes.
inline constexpr int kSaveLockWaitMs = 3000;

enum class CurrentFile {
  kNone,         // missing or unusable: nothing to hold the save against
  kRead,         // read whole
  kInterrupted,  // the reading stopped short at the break key or an end signal
};

// Reads the file at `path` with `read` (true when what it read is usable),
// through `file`, which is closed again.
template <typename Read>
CurrentFile ReadCurrentFile(TextFile& file, const char* path, Read&& read) {
  if (file.OpenRead(path) != 0) return CurrentFile::kNone;
  const bool usable = read(file);
  const bool interrupted = file.Interrupted();
  file.Close();
  if (interrupted) return CurrentFile::kInterrupted;
  return usable ? CurrentFile::kRead : CurrentFile::kNone;
}

}  // namespace murlo
