// A save that failed leaves the data in memory and the program going on, but
// the person must see that the file was not written.
#include "records/save_failure.h"

#include "screen/one_line_report.h"

namespace murlo {

void ReportSaveFailure(ChatState& state, std::string_view fileName) {
  ReportOnOneLine(state, {"Could not save ", fileName, ". Press a key..."});
}

void ReportChangedMeanwhile(ChatState& state, std::string_view fileName) {
  ReportOnOneLine(state,
                  {fileName, " was changed meanwhile; your change was not saved. Press a key..."});
}

}  // namespace murlo
