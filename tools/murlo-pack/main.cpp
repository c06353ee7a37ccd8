// The entry of murlo-pack: hands the command line to the tool.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "pack_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const int code = murlo::tools::RunPackTool(arguments, std::cin, std::cout, std::cerr);
  // A report that never reached its file (a full disk) must not look like a clean run.
  errno = 0;
  if (!std::cout.flush()) {
    std::cerr << "murlo-pack: cannot write the output"
              << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
    return code == 0 ? 1 : code;
  }
  return code;
}
