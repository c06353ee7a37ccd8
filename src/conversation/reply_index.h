// The index of one reply file: for a person's line, the blocks whose
// pattern could match it or capture from it, in file order, so that only
// those are read and tested. Every other block would be refused by the
// matcher's quick refusal before any capture: its plain run (the ordinary
// characters at the start of its pattern, after a leading "_", up to the
// first "_", "@", "#", "*" or "^") does not occur in the upper-cased line.
//
// Each block with a plain run is filed under one key, a part of its run of
// up to eight characters: the part that the fewest blocks of the file share.
// A line is looked up by every part of it of each length that keys have.
// Blocks without a plain run are candidates for every line; in bar mode only
// continuation blocks are, and only those whose hidden text begins as the
// bar text does.
//
// The index holds the offset of every block's pattern line, and for a small
// file the file's bytes too, so that a search needs no read of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "conversation/reply_block_reader.h"
#include "platform/file_index_store.h"

namespace murlo {

class TextFile;
struct MatchLine;

class ReplyIndex : public FileIndex {
 public:
  // Files of at most this many bytes are kept whole in their index. (No
  // file over kMaxReadBytes opens, so none is indexed.)
  static constexpr std::size_t kKeptBytesLimit = 1u << 20;

  // Builds the index of the blocks read from `file`, from where it stands to
  // its end, with the reply-file readers. `keepBytes`: keep every byte read
  // (from the file's start) in the index, read from there again by the
  // searches. False, and the index empty, when it would hold more than
  // `memoryLimit` bytes, or when the break key or an end signal came.
  bool Build(TextFile& file, bool keepBytes, std::size_t memoryLimit);

  // The candidates for `line` in file order (block numbers, ascending).
  void Candidates(const MatchLine& line, bool barMode, const char (&barText)[80],
                  std::vector<uint32_t>& out) const;
  // A buffer for the candidates of one search.
  std::vector<uint32_t>& Scratch() const { return scratch_; }

  uint32_t BlockCount() const { return static_cast<uint32_t>(blockOffsets_.size()); }
  uint64_t BlockOffset(uint32_t block) const { return blockOffsets_[block]; }
  // A pattern line that the file's end cut off after the last block: read
  // by a search, never tested.
  bool HasCutOffPattern() const { return cutOffPattern_; }
  uint64_t CutOffPatternOffset() const { return cutOffPatternOffset_; }
  // patternLine as a search that tested every block leaves it; a file
  // without a pattern line leaves it as it was.
  bool HasPattern() const { return BlockCount() > 0 || cutOffPattern_; }
  const char (&LastPattern() const)[kPatternLineCells] { return lastPattern_; }
  // The file's bytes when kept (empty otherwise).
  const std::vector<char>& Bytes() const { return bytes_; }
  bool HoldsBytes() const { return holdsBytes_; }

  std::size_t MemoryBytes() const override;

 private:
  void Clear();

  std::vector<uint32_t> blockOffsets_;
  bool cutOffPattern_ = false;
  uint64_t cutOffPatternOffset_ = 0;
  char lastPattern_[kPatternLineCells] = {};
  // Keys: a bucket per hash of a key, holding its blocks (ascending) with a
  // tag of the rest of the hash that tells most keys of one bucket apart.
  uint32_t bucketMask_ = 0;
  std::vector<uint32_t> bucketStart_;  // bucketMask_ + 2 entries
  std::vector<uint32_t> postingBlock_;
  std::vector<uint16_t> postingTag_;
  uint8_t keyLengths_ = 0;  // bit n - 1 set: some key has n characters
  std::vector<uint32_t> unkeyedBlocks_;
  // Continuation blocks and their hidden text's first eight characters,
  // upper-cased, NUL past the pattern's end.
  std::vector<uint32_t> continuationBlocks_;
  std::vector<uint64_t> continuationHeads_;
  bool holdsBytes_ = false;
  std::vector<char> bytes_;
  mutable std::vector<uint32_t> scratch_;
};

}  // namespace murlo
