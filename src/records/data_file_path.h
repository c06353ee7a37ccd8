// Names of the data files that live in the program directory: the directory
// is a plain prefix, the file name is appended with no separator added.
#pragma once

#include <string_view>

#include "chat_state.h"

namespace murlo {

// Writes programDirectory followed by `name` into `path`, cut at the last
// cell so the result always ends with a NUL.
void DataFilePath(const ChatState& state, std::string_view name, char (&path)[kPathCells]);

}  // namespace murlo
