// Benchmarks of the conversation engine on generated packs (pack_generator.h),
// written once per size into a temporary directory that is removed at exit.
//
// BM_AnswerLine answers the 1 000 generated lines in turn through the real
// engine, each timed on its own (BM_AnswerLeadIn the same on the lead-in
// shape of pack); besides the mean it reports the median and the 99th
// percentile of one line (µs), the share of lines a block answered, the
// bytes of the reply files a line searches (their sizes, whether they are
// read or looked up in their index), and the bytes the block reader passes
// in them and in the fallback file (through an index, only the candidate
// blocks' lines). BM_ScanLine and BM_ScanLeadIn answer the same lines with
// no index kept, so that every search reads its files afresh as the first
// search of a file does; their scan rate is the bytes the block reader
// passes over the mean time of a line (MB/s).
// BM_LoadLanguagePack loads a pack of 20 or 200 topics. BM_ScanReplyFile runs
// the block reader over a general reply file in memory with a line that no
// block matches: the reader alone, without the system's reads.
// BM_BuildReplyIndex builds the index of a general reply file in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "conversation/pack_trace.h"
#include "conversation/reply_block_reader.h"
#include "conversation/reply_index.h"
#include "engine_driver.h"
#include "pack_generator.h"

namespace murlo::bench {
namespace {

constexpr int kLines = 1000;

// The temporary directory of the packs, made on first use.
class PackStore {
 public:
  ~PackStore() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }

  // The language directory of a pack of `shape`, generated on first use.
  const std::string& Pack(const PackShape& shape) {
    const auto key = std::make_tuple(shape.blocks, shape.topics, shape.leadIns);
    auto found = packs_.find(key);
    if (found != packs_.end()) return found->second;
    if (root_.empty()) {
      std::string pattern = std::filesystem::temp_directory_path() / "murlo-bench.XXXXXX";
      if (::mkdtemp(pattern.data()) == nullptr) std::abort();
      root_ = pattern;
    }
    const std::string directory = root_ + "/b" + std::to_string(shape.blocks) + "-t" +
                                  std::to_string(shape.topics) + (shape.leadIns ? "-l" : "") +
                                  "/";
    std::filesystem::create_directories(directory);
    if (!WritePack(directory, shape)) std::abort();
    // A file changed within the last two seconds is read by the scan on
    // every search (a later change within its timestamps' granularity could
    // not be told): the pack is answered from once it is older, as a pack is.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    return packs_.emplace(key, directory).first->second;
  }

 private:
  std::string root_;
  std::map<std::tuple<int, int, bool>, std::string> packs_;
};

PackStore& Store() {
  static PackStore store;
  return store;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double Percentile(std::vector<double> sorted, double fraction) {
  if (sorted.empty()) return 0;
  std::sort(sorted.begin(), sorted.end());
  std::size_t index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size()));
  if (index >= sorted.size()) index = sorted.size() - 1;
  return sorted[index];
}

// The bytes of the reply files that the searches it watches cover, whether
// they read them or look them up in an index.
class SearchedBytes : public PackTrace {
 public:
  void ReplyFileOpened(const char* path, bool opened) override {
    if (!opened) return;
    auto [known, inserted] = sizes_.emplace(path, 0);
    if (inserted) {
      std::error_code error;
      known->second = std::filesystem::file_size(path, error);
    }
    total += known->second;
  }
  uint64_t total = 0;

 private:
  std::map<std::string, uint64_t> sizes_;
};

// Answers the lines of a pack of `shape` (see the file's comment), with the
// reply files' indexes kept or none.
void AnswerLines(benchmark::State& st, const PackShape& shape, bool indexes) {
  const std::vector<GeneratedLine> lines = GenerateLines(shape, kLines);
  EngineDriver driver(Store().Pack(shape));
  if (!indexes) driver.state().fileIndexes.SetBudget(0);
  for (int i = 0; i < 50; ++i) driver.Answer(lines[static_cast<std::size_t>(i)].text);

  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(st.max_iterations));
  const uint64_t bytesBefore = driver.state().dataFile.BytesConsumed();
  double seconds = 0;
  int answered = 0;
  std::size_t next = 0;
  for (auto _ : st) {
    const std::string& text = lines[next].text;
    next = next + 1 == lines.size() ? 0 : next + 1;
    const auto start = std::chrono::steady_clock::now();
    const bool found = driver.Answer(text);
    const auto end = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(end - start).count();
    st.SetIterationTime(elapsed);
    seconds += elapsed;
    micros.push_back(elapsed * 1e6);
    answered += found ? 1 : 0;
  }
  const double bytes = static_cast<double>(driver.state().dataFile.BytesConsumed() - bytesBefore);
  // The reply files the lines search, counted once more outside the timing.
  SearchedBytes searched;
  driver.state().trace = &searched;
  for (const GeneratedLine& line : lines) driver.Answer(line.text);
  driver.state().trace = nullptr;
  const double searchedPerLine = static_cast<double>(searched.total) / kLines;
  const double meanSeconds = seconds / static_cast<double>(micros.size());
  st.counters["median_us"] = Percentile(micros, 0.5);
  st.counters["p99_us"] = Percentile(micros, 0.99);
  const double readPerLine = bytes / static_cast<double>(micros.size());
  st.counters["read_KB_per_line"] = readPerLine / 1e3;
  st.counters["searched_KB_per_line"] = searchedPerLine / 1e3;
  st.counters["scan_MBps"] = meanSeconds > 0 ? readPerLine / meanSeconds / 1e6 : 0;
  st.counters["answered_pct"] = 100.0 * answered / static_cast<double>(micros.size());
}

// Arg: blocks of the general files.
template <bool kLeadIns, bool kIndexes>
void AnswerShape(benchmark::State& st) {
  PackShape shape;
  shape.blocks = static_cast<int>(st.range(0));
  shape.leadIns = kLeadIns;
  AnswerLines(st, shape, kIndexes);
}
void BM_AnswerLine(benchmark::State& st) { AnswerShape<false, true>(st); }
void BM_AnswerLeadIn(benchmark::State& st) { AnswerShape<true, true>(st); }
void BM_ScanLine(benchmark::State& st) { AnswerShape<false, false>(st); }
void BM_ScanLeadIn(benchmark::State& st) { AnswerShape<true, false>(st); }
// Every round answers each line once; the smaller packs get more rounds, so
// that each size runs for about a second and a busy moment of the machine
// weighs less.
void Rounds(benchmark::internal::Benchmark* benchmark) {
  benchmark->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_AnswerLine)->Arg(100)->Iterations(50 * kLines)->Apply(Rounds);
BENCHMARK(BM_AnswerLine)->Arg(1000)->Iterations(20 * kLines)->Apply(Rounds);
BENCHMARK(BM_AnswerLine)->Arg(10000)->Iterations(5 * kLines)->Apply(Rounds);
BENCHMARK(BM_AnswerLine)->Arg(100000)->Iterations(kLines)->Apply(Rounds);
BENCHMARK(BM_AnswerLeadIn)->Arg(100)->Iterations(50 * kLines)->Apply(Rounds);
BENCHMARK(BM_AnswerLeadIn)->Arg(1000)->Iterations(20 * kLines)->Apply(Rounds);
BENCHMARK(BM_AnswerLeadIn)->Arg(10000)->Iterations(5 * kLines)->Apply(Rounds);
BENCHMARK(BM_AnswerLeadIn)->Arg(100000)->Iterations(kLines)->Apply(Rounds);
// A scan costs what its file's bytes do: fewer rounds for the larger packs.
BENCHMARK(BM_ScanLine)->Arg(100)->Iterations(20 * kLines)->Apply(Rounds);
BENCHMARK(BM_ScanLine)->Arg(1000)->Iterations(5 * kLines)->Apply(Rounds);
BENCHMARK(BM_ScanLine)->Arg(10000)->Iterations(kLines)->Apply(Rounds);
BENCHMARK(BM_ScanLine)->Arg(100000)->Iterations(kLines / 5)->Apply(Rounds);
BENCHMARK(BM_ScanLeadIn)->Arg(100)->Iterations(20 * kLines)->Apply(Rounds);
BENCHMARK(BM_ScanLeadIn)->Arg(1000)->Iterations(5 * kLines)->Apply(Rounds);
BENCHMARK(BM_ScanLeadIn)->Arg(10000)->Iterations(kLines)->Apply(Rounds);
BENCHMARK(BM_ScanLeadIn)->Arg(100000)->Iterations(kLines / 5)->Apply(Rounds);

// Arg: blocks of the general file. Building its index from the bytes in
// memory (the reads of a file on disk left out), as a search does the
// second time it reads the file.
void BM_BuildReplyIndex(benchmark::State& st) {
  PackShape shape;
  shape.blocks = static_cast<int>(st.range(0));
  shape.leadIns = true;
  const std::string bytes = ReadWhole(Store().Pack(shape) + "Resource.enN");
  TextFile file;
  for (auto _ : st) {
    file.OpenMemory(bytes.data(), bytes.size());
    ReplyIndex index;
    if (!index.Build(file, false, FileIndexStore::kDefaultBudget)) st.SkipWithError("refused");
    benchmark::DoNotOptimize(index.BlockCount());
    // A label, not a counter: the CSV report wants the same counters in
    // every benchmark. The index's memory in KB.
    st.SetLabel(std::to_string(index.MemoryBytes() / 1000));
  }
}
BENCHMARK(BM_BuildReplyIndex)->Arg(100000)->Unit(benchmark::kMillisecond);

// Arg: rows of the topic table.
void BM_LoadLanguagePack(benchmark::State& st) {
  PackShape shape;
  shape.blocks = 100;
  shape.topics = static_cast<int>(st.range(0));
  EngineDriver driver(Store().Pack(shape));
  for (auto _ : st) {
    driver.LoadPack();
    benchmark::DoNotOptimize(driver.state().languagePack.lastTopic);
  }
  if (driver.state().languagePack.lastTopic != shape.topics - 1) st.SkipWithError("wrong table");
}
BENCHMARK(BM_LoadLanguagePack)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// Arg: blocks of the general file.
void BM_ScanReplyFile(benchmark::State& st) {
  PackShape shape;
  shape.blocks = static_cast<int>(st.range(0));
  const std::string bytes = ReadWhole(Store().Pack(shape) + "Resource.enN");
  EngineDriver driver(Store().Pack(shape));
  ChatState& state = driver.state();
  AssignText(state.inputLine.cells, "well I think that is really very nice today.");
  for (auto _ : st) {
    state.dataFile.OpenMemory(bytes.data(), bytes.size());
    const int offered = ReadReplyBlock(state, state.dataFile);
    state.dataFile.Close();
    if (offered != -1) st.SkipWithError("a block matched");
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * bytes.size()));
}
BENCHMARK(BM_ScanReplyFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace murlo::bench

BENCHMARK_MAIN();
