// The program directory is at most 255 characters, so a directory and a base
// name always fit a path; the append is bounded all the same.
#include "records/data_file_path.h"

namespace murlo {

void DataFilePath(const ChatState& state, std::string_view name, char (&path)[kPathCells]) {
  std::string_view directory = TextView(state.settings.programDirectory);
  std::size_t length = 0;
  for (std::string_view part : {directory, name}) {
    for (char c : part) {
      if (length + 1 >= kPathCells) break;
      path[length++] = c;
    }
  }
  path[length] = '\0';
}

}  // namespace murlo
