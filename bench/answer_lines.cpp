// Answers every line of a file once through the engine on a pack, for
// instruction counts: murlo_answer_lines DIR LINES_FILE. Loading the pack and
// reading the lines happen outside AnswerAll, so that callgrind can count
// the answering alone (--toggle-collect='*AnswerAll*'). Prints how many lines
// a block answered.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine_driver.h"

namespace murlo::bench {

[[gnu::noinline]] int AnswerAll(EngineDriver& driver, const std::vector<std::string>& lines) {
  int answered = 0;
  for (const std::string& line : lines) answered += driver.Answer(line) ? 1 : 0;
  return answered;
}

}  // namespace murlo::bench

int main(int argc, char** argv) {
  using namespace murlo::bench;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIR LINES_FILE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[2]);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EngineDriver driver(argv[1]);
  const int answered = AnswerAll(driver, lines);
  std::printf("lines %zu answered %d\n", lines.size(), answered);
  return 0;
}
