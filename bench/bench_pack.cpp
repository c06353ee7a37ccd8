// Writes a benchmark pack and its lines, for the whole-process figures of
// bench/run: murlo_bench_pack DIR BLOCKS TOPICS LINES_FILE [lead-ins]. DIR
// receives the pack of code "en" (created when missing); LINES_FILE the
// 1 000 lines; "lead-ins" asks for that shape (pack_generator.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pack_generator.h"

int main(int argc, char** argv) {
  using namespace murlo::bench;
  if (argc != 5 && !(argc == 6 && std::string(argv[5]) == "lead-ins")) {
    std::fprintf(stderr, "usage: %s DIR BLOCKS TOPICS LINES_FILE [lead-ins]\n", argv[0]);
    return 2;
  }
  PackShape shape;
  shape.blocks = std::atoi(argv[2]);
  shape.topics = std::atoi(argv[3]);
  shape.leadIns = argc == 6;
  if (shape.blocks < 1 || shape.topics < 1) {
    std::fprintf(stderr, "%s: BLOCKS and TOPICS must be at least 1\n", argv[0]);
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  if (!WritePack(argv[1], shape) || !WriteLines(argv[4], GenerateLines(shape, 1000))) {
    std::fprintf(stderr, "%s: cannot write the pack\n", argv[0]);
    return 1;
  }
  return 0;
}
