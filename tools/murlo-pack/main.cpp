// The entry of murlo-pack: hands the command line to the tool.
#include <iostream>
#include <string>
#include <vector>

#include "pack_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return murlo::tools::RunPackTool(arguments, std::cin, std::cout, std::cerr);
}
