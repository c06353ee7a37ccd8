// Building the index of a reply file and looking a line up in it.
//
// Keys are parts of plain runs packed into a 64-bit number, first byte
// lowest; a run holds no NUL, so a key's value also tells its length. The
// file is read once; the runs are kept while the keys are chosen, so that
// each block takes the part of its run that is rarest in the whole file.
#include "conversation/reply_index.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "chat_state.h"
#include "conversation/reply_matching.h"
#include "platform/console.h"
#include "platform/text_file.h"

namespace murlo {

namespace {

constexpr int kLongestKey = 8;
// How often a long build looks at the break key, in blocks.
constexpr uint32_t kBreakCheckBlocks = 4096;

// A key's hash: its low bits pick the bucket, its top 16 bits are the tag.
uint64_t Mix(uint64_t value) {
  value ^= value >> 31;
  value *= 0xbf58476d1ce4e5b9ull;
  value ^= value >> 29;
  return value;
}

uint16_t TagOf(uint64_t hash) {
  return static_cast<uint16_t>(hash >> 48);
}

uint64_t PackKey(const char* bytes, int length) {
  uint64_t value = 0;
  std::memcpy(&value, bytes, static_cast<std::size_t>(length));
  return value;
}

uint32_t PowerOfTwoAtLeast(std::size_t count, uint32_t least) {
  uint32_t size = least;
  while (size < count && size < (1u << 30)) size <<= 1;
  return size;
}

// The plain run of a pattern, upper-cased into `run`; returns its length.
int PlainRun(const char (&pattern)[kPatternLineCells], char (&run)[kPatternLineCells]) {
  int k = pattern[0] == '_' ? 1 : 0;
  int length = 0;
  while (k < kPatternLineCells - 1 && !EndsPlainRun(pattern[k]))
    run[length++] = UpperCase(pattern[k++]);
  return length;
}

// What a build keeps until the keys are chosen.
struct Runs {
  std::string bytes;             // the plain runs, one after another
  std::vector<uint32_t> starts;  // of each keyed block's run, and the end
  std::vector<uint32_t> blocks;  // the keyed blocks

  std::size_t MemoryBytes() const {
    return bytes.capacity() + (starts.capacity() + blocks.capacity()) * sizeof(uint32_t);
  }
};

}  // namespace

void ReplyIndex::Clear() {
  *this = ReplyIndex();
}

bool ReplyIndex::Build(TextFile& file, bool keepBytes, std::size_t memoryLimit) {
  Clear();
  TextFile memory;
  TextFile* source = &file;
  if (keepBytes) {
    // Every byte of the file, then the index of those very bytes.
    const uint64_t start = file.Offset();
    if (start != 0) file.SeekTo(0);
    // Read straight into the bytes kept, in steps of the size the file had
    // when it was opened (it may have grown since).
    const int64_t size = file.Identity().size;
    const std::size_t step = size > 0 ? static_cast<std::size_t>(size) + 1 : 16384;
    for (;;) {
      const std::size_t held = bytes_.size();
      if (held + step > memoryLimit + 1 || StopRequested()) {
        Clear();
        return false;
      }
      bytes_.resize(held + step);
      const std::size_t count = file.ReadBytes(bytes_.data() + held, step);
      bytes_.resize(held + count);
      if (count < step) break;
    }
    if (file.Interrupted()) {
      Clear();
      return false;
    }
    bytes_.shrink_to_fit();
    holdsBytes_ = true;
    memory.OpenDeliveredBytes(bytes_.data(), bytes_.size());
    memory.SeekTo(start);
    source = &memory;
  }

  Runs runs;
  runs.starts.push_back(0);
  char pattern[kPatternLineCells];
  char run[kPatternLineCells];
  uint8_t keyLengths = 0;
  std::size_t windows = 0;
  while (!source->AtEnd()) {
    const uint64_t offset = source->Offset();
    if (offset > UINT32_MAX) {
      Clear();
      return false;
    }
    const bool whole = ReadPatternLine(*source, pattern);
    std::memcpy(lastPattern_, pattern, sizeof pattern);
    if (!whole) {
      cutOffPattern_ = true;
      cutOffPatternOffset_ = offset;
      break;
    }
    const uint32_t block = static_cast<uint32_t>(blockOffsets_.size());
    blockOffsets_.push_back(static_cast<uint32_t>(offset));
    if (pattern[0] == '\\') {
      char head[kLongestKey];
      for (int i = 0; i < kLongestKey; ++i) head[i] = UpperCase(pattern[1 + i]);
      continuationBlocks_.push_back(block);
      continuationHeads_.push_back(PackKey(head, kLongestKey));
    }
    const int length = PlainRun(pattern, run);
    if (length == 0) {
      unkeyedBlocks_.push_back(block);
    } else {
      const int keyLength = std::min(length, kLongestKey);
      keyLengths = static_cast<uint8_t>(keyLengths | (1u << (keyLength - 1)));
      windows += static_cast<std::size_t>(length - keyLength + 1);
      runs.bytes.append(run, static_cast<std::size_t>(length));
      runs.starts.push_back(static_cast<uint32_t>(runs.bytes.size()));
      runs.blocks.push_back(block);
    }
    if ((block + 1) % kBreakCheckBlocks == 0) {
      const std::size_t held = MemoryBytes() + runs.MemoryBytes();
      if (held > memoryLimit || StopRequested()) {
        Clear();
        return false;
      }
    }
    if (!SkipBlock(*source)) break;
  }
  // A reading cut short by the break key or an end signal saw part of the file.
  if (source->Interrupted() || file.Interrupted()) {
    Clear();
    return false;
  }
  keyLengths_ = keyLengths;

  // How many blocks share each part of a run (by hash, so a little more).
  const uint32_t countSize =
      PowerOfTwoAtLeast(windows, 1024) > (1u << 20) ? (1u << 20) : PowerOfTwoAtLeast(windows, 1024);
  std::vector<uint8_t> counts(countSize, 0);
  const std::size_t keyed = runs.blocks.size();
  for (std::size_t i = 0; i < keyed; ++i) {
    const char* bytes = runs.bytes.data() + runs.starts[i];
    const int length = static_cast<int>(runs.starts[i + 1] - runs.starts[i]);
    const int keyLength = std::min(length, kLongestKey);
    for (int at = 0; at + keyLength <= length; ++at) {
      uint8_t& count = counts[Mix(PackKey(bytes + at, keyLength)) & (countSize - 1)];
      if (count < 255) ++count;
    }
  }
  // Each keyed block's key: its rarest part.
  std::vector<uint64_t> hashes(keyed);
  for (std::size_t i = 0; i < keyed; ++i) {
    const char* bytes = runs.bytes.data() + runs.starts[i];
    const int length = static_cast<int>(runs.starts[i + 1] - runs.starts[i]);
    const int keyLength = std::min(length, kLongestKey);
    uint64_t best = 0;
    int fewest = 256;
    for (int at = 0; at + keyLength <= length; ++at) {
      const uint64_t hash = Mix(PackKey(bytes + at, keyLength));
      const int count = counts[hash & (countSize - 1)];
      if (count < fewest) {
        fewest = count;
        best = hash;
      }
    }
    hashes[i] = best;
    if ((i + 1) % kBreakCheckBlocks == 0 && StopRequested()) {
      Clear();
      return false;
    }
  }
  const std::vector<uint32_t> keyedBlocks = std::move(runs.blocks);
  counts = std::vector<uint8_t>();
  runs = Runs();

  // The buckets, each holding its blocks in file order.
  const uint32_t buckets = PowerOfTwoAtLeast(keyed, 64);
  bucketMask_ = buckets - 1;
  bucketStart_.assign(buckets + 1, 0);
  for (const uint64_t hash : hashes) ++bucketStart_[(hash & bucketMask_) + 1];
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  postingBlock_.resize(keyed);
  postingTag_.resize(keyed);
  std::vector<uint32_t> fill(bucketStart_.begin(), bucketStart_.end() - 1);
  for (std::size_t i = 0; i < keyed; ++i) {
    const uint32_t at = fill[hashes[i] & bucketMask_]++;
    postingBlock_[at] = keyedBlocks[i];
    postingTag_[at] = TagOf(hashes[i]);
  }
  blockOffsets_.shrink_to_fit();
  unkeyedBlocks_.shrink_to_fit();
  continuationBlocks_.shrink_to_fit();
  continuationHeads_.shrink_to_fit();
  if (MemoryBytes() > memoryLimit) {
    Clear();
    return false;
  }
  return true;
}

namespace {

// Collects the blocks filed under the parts of length L of the line.
template <int L>
void LookUp(const uint8_t* line, int length, uint32_t bucketMask, const uint32_t* bucketStart,
            const uint32_t* postingBlock, const uint16_t* postingTag, std::vector<uint32_t>& out) {
  for (int at = 0; at + L <= length; ++at) {
    uint64_t value = 0;
    std::memcpy(&value, line + at, L);
    const uint64_t hash = Mix(value);
    const uint32_t bucket = static_cast<uint32_t>(hash & bucketMask);
    const uint16_t tag = TagOf(hash);
    for (uint32_t p = bucketStart[bucket]; p < bucketStart[bucket + 1]; ++p) {
      if (postingTag[p] == tag) out.push_back(postingBlock[p]);
    }
  }
}

}  // namespace

void ReplyIndex::Candidates(const MatchLine& line, bool barMode, const char (&barText)[80],
                            std::vector<uint32_t>& out) const {
  out.clear();
  if (barMode) {
    // The bar text's hidden part as the continuation check compares it: no
    // block fits an empty one, or one without its closing bar.
    if (barText[1] == '|') return;
    int m = 1;
    do {
      ++m;
    } while (m <= 78 && barText[m] != '|');
    if (barText[m] != '|') return;
    const int compared = std::min(m - 1, kLongestKey);
    char head[kLongestKey] = {};
    for (int i = 0; i < compared; ++i) head[i] = UpperCase(barText[1 + i]);
    const uint64_t wanted = PackKey(head, kLongestKey);
    uint64_t mask = 0;
    std::memset(&mask, 0xFF, static_cast<std::size_t>(compared));
    for (std::size_t i = 0; i < continuationBlocks_.size(); ++i) {
      if ((continuationHeads_[i] & mask) == wanted) out.push_back(continuationBlocks_[i]);
    }
    return;
  }

  if (!postingBlock_.empty()) {
    uint8_t padded[kInputCells + kLongestKey] = {};
    std::memcpy(padded, line.upper, static_cast<std::size_t>(line.length));
    const uint32_t* starts = bucketStart_.data();
    const uint32_t* blocks = postingBlock_.data();
    const uint16_t* tags = postingTag_.data();
    const int length = line.length;
    if (keyLengths_ & 0x01) LookUp<1>(padded, length, bucketMask_, starts, blocks, tags, out);
    if (keyLengths_ & 0x02) LookUp<2>(padded, length, bucketMask_, starts, blocks, tags, out);
    if (keyLengths_ & 0x04) LookUp<3>(padded, length, bucketMask_, starts, blocks, tags, out);
    if (keyLengths_ & 0x08) LookUp<4>(padded, length, bucketMask_, starts, blocks, tags, out);
    if (keyLengths_ & 0x10) LookUp<5>(padded, length, bucketMask_, starts, blocks, tags, out);
    if (keyLengths_ & 0x20) LookUp<6>(padded, length, bucketMask_, starts, blocks, tags, out);
    if (keyLengths_ & 0x40) LookUp<7>(padded, length, bucketMask_, starts, blocks, tags, out);
    if (keyLengths_ & 0x80) LookUp<8>(padded, length, bucketMask_, starts, blocks, tags, out);
    if (out.size() > 1) {
      std::sort(out.begin(), out.end());
      out.erase(std::unique(out.begin(), out.end()), out.end());
    }
  }
  if (!unkeyedBlocks_.empty()) {
    const std::size_t keyedCount = out.size();
    out.insert(out.end(), unkeyedBlocks_.begin(), unkeyedBlocks_.end());
    std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(keyedCount),
                       out.end());
  }
}

std::size_t ReplyIndex::MemoryBytes() const {
  return sizeof *this + bytes_.capacity() +
         (blockOffsets_.capacity() + bucketStart_.capacity() + postingBlock_.capacity() +
          unkeyedBlocks_.capacity() + continuationBlocks_.capacity() + scratch_.capacity()) *
             sizeof(uint32_t) +
         postingTag_.capacity() * sizeof(uint16_t) +
         continuationHeads_.capacity() * sizeof(uint64_t);
}

}  // namespace murlo
