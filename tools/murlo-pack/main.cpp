// The entry of murlo-pack: hands the command line to the tool.
#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "pack_tool.h"
#include "platform/output_failure.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const int code = murlo::tools::RunPackTool(arguments, std::cin, std::cout, std::cerr);
  // A report that never reached its file (a full disk) must not look like a clean run.
  errno = 0;
  if (!std::cout.flush()) {
    std::cerr << murlo::OutputFailureLine("murlo-pack", errno) << '\n';
    return code == 0 ? 1 : code;
  }
  return code;
}
