/*
 * Builds the failure line, asking strerror for a cause only when the error number is not 0.
 */
#include "platform/output_failure.h"

#include <cstring>

namespace murlo {

std::string OutputFailureLine(const std::string& program, int errorNumber) {
  std::string line = program + ": cannot write the output";
  if (errorNumber != 0) line += std::string(": ") + std::strerror(errorNumber);
  return line;
}

}  // namespace murlo
